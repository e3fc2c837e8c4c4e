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
add_test(NAME windows.${arch}.window_startup_under_wine
  COMMAND ${window_test_dir}/startup_under_wine.sh ${window_test_arguments})
set_tests_properties(windows.${arch}.window_startup_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)

# The same drop, Do Encode and Do Decode on Tessel.exe and on the Linux
# window program: the same files and the same log. Only the main build has
# the Linux program.
if(TARGET Tessel)
  add_test(NAME windows.${arch}.window_batch_as_on_linux
    COMMAND ${window_test_dir}/batch_as_on_linux.sh ${window_test_arguments} $<TARGET_FILE_DIR:Tessel>)
  set_tests_properties(windows.${arch}.window_batch_as_on_linux PROPERTIES
    SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
endif()
if(TARGET Tessel)
  add_test(NAME windows.${arch}.window_merge_as_on_linux
    COMMAND ${window_test_dir}/merge_as_on_linux.sh ${window_test_arguments} $<TARGET_FILE_DIR:Tessel>)
  set_tests_properties(windows.${arch}.window_merge_as_on_linux PROPERTIES
    SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
endif()

# A close from the frame during a batch of a large file.
add_test(NAME windows.${arch}.window_close_during_batch
  COMMAND ${window_test_dir}/close_during_batch.sh ${window_test_arguments})
set_tests_properties(windows.${arch}.window_close_during_batch PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
