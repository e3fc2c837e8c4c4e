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

# The -j worker pool over Windows worker processes: this program started
# anew, its pipes and its job object.
add_test(NAME windows.${arch}.worker_pool_under_wine
  COMMAND ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/worker_pool_tests.exe)
set_tests_properties(windows.${arch}.worker_pool_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 300)

# tessel-cli.exe -j 4 against -j 1, and a worker killed as it writes
# (tests/windows/jobs_as_one.sh).
add_test(NAME windows.${arch}.jobs_as_one_under_wine
  COMMAND ${TESSEL_ROOT}/tests/windows/jobs_as_one.sh ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch}
          ${bin_${arch}}/tessel-cli.exe ${bin_${arch}}/test-hooks/tessel-cli.exe)
set_tests_properties(windows.${arch}.jobs_as_one_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
