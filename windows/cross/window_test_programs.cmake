# The programs that the tests of Tessel.exe under Wine run beside it, for
# this architecture: tessel_inspect.exe reads Tessel.exe's windows from
# another process (tests/windows/window/).
add_executable(tessel_inspect ${TESTS_DIR}/windows/window/tessel_inspect.cpp)
target_link_options(tessel_inspect PRIVATE -static -s)
set_target_properties(tessel_inspect PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
