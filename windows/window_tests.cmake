# The CTest entries of Tessel.exe under Wine on an X server, for one
# architecture (included in windows/CMakeLists.txt's loop over them). Each
# script starts its own Xvfb with openbox and its own copy of the prefix
# (tests/windows/window/wine_desktop.sh).

# The XDND sender and window closer the scripts use, a Linux program of the
# main build, made once for both architectures.
if(NOT TARGET x11_desktop AND TESSEL_XCB_LIBRARY AND TESSEL_XCB_INCLUDE_DIR)
  add_executable(x11_desktop ${TESSEL_ROOT}/tests/windows/window/x11_desktop.cpp)
  target_include_directories(x11_desktop PRIVATE ${TESSEL_XCB_INCLUDE_DIR} ${TESSEL_ROOT}/tests/support)
  target_link_libraries(x11_desktop PRIVATE ${TESSEL_XCB_LIBRARY})
endif()
if(TARGET x11_desktop)
  set(window_x11_desktop $<TARGET_FILE:x11_desktop>)
else()
  set(window_x11_desktop /nonexistent/x11_desktop)
endif()

set(window_test_dir ${TESSEL_ROOT}/tests/windows/window)
set(window_test_arguments ${window_x11_desktop} ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}})
# The start-up with and without LZSS.DLL, and a close from the frame or the
# session's end during a batch of a large file.
set(window_tests startup_under_wine close_during_batch session_end_during_batch)
# The same drops, clicks and save dialog on Tessel.exe and on the Linux
# window program: the same files and the same log. Only the main build has
# the Linux program.
set(window_tests_as_on_linux batch_as_on_linux merge_as_on_linux)
foreach(name ${window_tests} ${window_tests_as_on_linux})
  set(arguments ${window_test_arguments})
  if(name IN_LIST window_tests_as_on_linux)
    if(NOT TARGET Tessel)
      continue()
    endif()
    list(APPEND arguments $<TARGET_FILE_DIR:Tessel>)
  endif()
  add_test(NAME windows.${arch}.window_${name} COMMAND ${window_test_dir}/${name}.sh ${arguments})
  set_tests_properties(windows.${arch}.window_${name} PROPERTIES
    SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
endforeach()

# The Win32 windows' own tests, which make windows, on a desktop of their
# own; the window logic's tests over fake controls, which make none.
add_test(NAME windows.${arch}.win32_window_tests
  COMMAND ${window_test_dir}/test_program_on_desktop.sh ${window_test_arguments} win32_window_tests.exe)
add_test(NAME windows.${arch}.form_logic_under_wine
  COMMAND ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/form_logic_windows_tests.exe)
set_tests_properties(windows.${arch}.win32_window_tests windows.${arch}.form_logic_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
