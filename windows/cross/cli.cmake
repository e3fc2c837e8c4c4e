# tessel-cli.exe for this architecture: the portable files and the Win32
# ones of cli/sources.cmake, over the engine of engine.cmake, beside
# LZSS.DLL in bin/, where it looks for the library. The C++ runtime goes in
# statically, so that the program needs nothing but LZSS.DLL beside it; the
# symbol table is stripped.
include(${TESSEL_ROOT}/cli/sources.cmake)
if(NOT TARGET tessel_engine)
  message(STATUS "tessel-cli.exe: not built, the engine has no Windows build here")
  return()
endif()
# The version --version gives: the main build's, which windows/CMakeLists.txt
# hands on.
set(TESSEL_VERSION "" CACHE STRING "The version that tessel-cli.exe --version gives")

# -municode: the entry point is wmain, which takes the arguments in UTF-16.
add_executable(tessel-cli ${cli_portable_sources} ${cli_win32_sources} ${cli_files_sources})
target_include_directories(tessel-cli PRIVATE ${CLI_DIR})
target_compile_definitions(tessel-cli PRIVATE TESSEL_VERSION="${TESSEL_VERSION}")
target_link_libraries(tessel-cli PRIVATE tessel_engine)
target_link_options(tessel-cli PRIVATE -municode -static -s)
set_target_properties(tessel-cli PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(tessel-cli lzss)
