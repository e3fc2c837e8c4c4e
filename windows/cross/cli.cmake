# tessel-cli.exe for this architecture: the portable files and the Win32
# ones of cli/sources.cmake, over the engine of engine.cmake, beside
# LZSS.DLL in bin/, where it looks for the library. The C++ runtime goes in
# statically, so that the program needs nothing but LZSS.DLL beside it; the
# symbol table is stripped.
include(${TESSEL_ROOT}/cli/sources.cmake)

# The -j worker pool over Windows worker processes, tested on its own: it
# needs nothing of the engine.
add_executable(worker_pool_tests ${TESTS_DIR}/cli/worker_pool_test.cpp ${TESTS_DIR}/windows/worker_job_test.cpp
  ${CLI_DIR}/WorkerPool.cpp ${CLI_DIR}/RunReport.cpp ${CLI_DIR}/win32/WorkerProcess.cpp)
target_include_directories(worker_pool_tests PRIVATE ${CLI_DIR})
target_link_libraries(worker_pool_tests PRIVATE gtest)
target_link_options(worker_pool_tests PRIVATE -static)
set_target_properties(worker_pool_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(NOT TARGET tessel_engine)
  message(STATUS "tessel-cli.exe: not built, the engine has no Windows build here")
  return()
endif()
# The version --version gives: the main build's, which windows/CMakeLists.txt
# hands on.
set(TESSEL_VERSION "" CACHE STRING "The version that tessel-cli.exe --version gives")

# -municode: the entry point is wmain, which takes the arguments in UTF-16.
add_executable(tessel-cli ${cli_plan_sources} ${cli_plan_win32_sources} ${cli_portable_sources} ${cli_win32_sources}
  ${cli_files_sources})
target_include_directories(tessel-cli PRIVATE ${CLI_DIR})
target_compile_definitions(tessel-cli PRIVATE TESSEL_VERSION="${TESSEL_VERSION}")
target_link_libraries(tessel-cli PRIVATE tessel_engine)
target_link_options(tessel-cli PRIVATE -municode -static -s)
set_target_properties(tessel-cli PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(tessel-cli lzss)

# The build the tests run: the same program with the kill switch
# (KillSwitch.h), in a folder of its own under its own name with a copy of
# LZSS.DLL beside it, where the program looks for it.
add_executable(tessel-cli-test-hooks ${cli_plan_sources} ${cli_plan_win32_sources} ${cli_portable_sources}
  ${cli_win32_sources} ${cli_files_sources} ${cli_test_hook_sources} ${cli_test_hook_win32_sources})
target_include_directories(tessel-cli-test-hooks PRIVATE ${CLI_DIR})
target_compile_definitions(tessel-cli-test-hooks PRIVATE TESSEL_VERSION="${TESSEL_VERSION}" _WIN32_WINNT=0x0600
                                                         TESSEL_TEST_HOOKS)
target_link_libraries(tessel-cli-test-hooks PRIVATE tessel_engine)
target_link_options(tessel-cli-test-hooks PRIVATE -municode -static)
set_target_properties(tessel-cli-test-hooks PROPERTIES
  OUTPUT_NAME tessel-cli
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/test-hooks)
add_custom_command(TARGET tessel-cli-test-hooks POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:lzss> ${CMAKE_BINARY_DIR}/bin/test-hooks/LZSS.DLL)
add_dependencies(tessel-cli-test-hooks lzss)
