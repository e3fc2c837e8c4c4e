# tessel-cli.exe, and the tests that run it under Wine.

# The worker pool over Windows worker processes, tested on its own.
set(cli_dir ${TESSEL_ROOT}/cli)
add_executable(worker_pool_tests ${TESTS_DIR}/cli/worker_pool_test.cpp
  ${cli_dir}/WorkerPool.cpp ${cli_dir}/RunReport.cpp ${cli_dir}/win32/WorkerProcess.cpp)
target_include_directories(worker_pool_tests PRIVATE ${cli_dir})
target_link_libraries(worker_pool_tests PRIVATE gtest)
target_link_options(worker_pool_tests PRIVATE -static)
set_target_properties(worker_pool_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
