# Tessel.exe, the window program, goes into the zip and the installers
# beside tessel-cli.exe. A build with the cross compilers that has not made
# it stops here and says so, rather than ship without it.
function(tessel_require_window_program bin)
  if(NOT EXISTS ${bin}/Tessel.exe)
    message(FATAL_ERROR "Tessel.exe is missing in ${bin}: the Windows build of the window program "
                        "(windows/cross/window.cmake) did not make it, and the zip and the installer "
                        "ship it beside tessel-cli.exe")
  endif()
endfunction()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tessel_require_window_program(${BIN})
endif()
