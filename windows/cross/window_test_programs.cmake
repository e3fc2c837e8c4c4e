# The programs that the tests of Tessel.exe under Wine run beside it, for
# this architecture: tessel_inspect.exe reads Tessel.exe's windows from
# another process (tests/windows/window/).
add_executable(tessel_inspect ${TESTS_DIR}/windows/window/tessel_inspect.cpp)
# It takes the control ids from the window's own header.
target_include_directories(tessel_inspect PRIVATE ${TESSEL_ROOT}/loader/win32 ${TESSEL_ROOT}/loader
  ${TESSEL_ROOT}/packing)
target_link_options(tessel_inspect PRIVATE -static -s)
set_target_properties(tessel_inspect PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
