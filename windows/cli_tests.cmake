# tessel-cli.exe's tests for one architecture (arch, bin_${arch}), under Wine.

# The -j worker pool over Windows worker processes: this program started
# anew, its pipes and its job object.
add_test(NAME windows.${arch}.worker_pool_under_wine
  COMMAND ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/worker_pool_tests.exe)
set_tests_properties(windows.${arch}.worker_pool_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 300)
