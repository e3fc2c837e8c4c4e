# tessel-cli.exe's tests for one architecture (arch, bin_${arch}), under Wine.
# The same commands through the Linux tessel-cli and tessel-cli.exe leave
# the same files and print the same lines (tests/windows/cli_as_on_linux.sh).
# Only the main build has the Linux program to compare with.
if(TARGET tessel-cli)
  add_test(NAME windows.${arch}.cli_as_on_linux
    COMMAND ${TESSEL_ROOT}/tests/windows/cli_as_on_linux.sh $<TARGET_FILE:tessel-cli>
            ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/tessel-cli.exe)
  set_tests_properties(windows.${arch}.cli_as_on_linux PROPERTIES
    SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
endif()
