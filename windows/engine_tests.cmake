# The packing engine's tests for one architecture (arch, bin_${arch}), under Wine.
# The cases of a file cut short under its map are left out: Windows does
# not let a mapped file be cut (Win32Files.MappedInputCannotBeCutShortUnderItsMap).
set(engine_cases_without_windows_counterpart
  FileFailure.EncodeToFileOfAMappedInput
  FileFailure.EncodeToFileOfALargeIncompressibleInput
  FileFailure.InputCutUnderItsMapFailsAndTheBatchGoesOn
  FileFailure.DecodeFileOfALargeRecord)
list(JOIN engine_cases_without_windows_counterpart ":" engine_cases_left_out)
add_test(NAME windows.${arch}.engine_under_wine
  COMMAND ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/engine_windows_tests.exe
          --gtest_filter=-${engine_cases_left_out})
set_tests_properties(windows.${arch}.engine_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
# Ctrl-C while a temporary is being written removes it and keeps the target.
add_test(NAME windows.${arch}.interrupt_under_wine
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/interrupt-under-wine.sh ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch}
          ${bin_${arch}}/engine_windows_tests.exe)
set_tests_properties(windows.${arch}.interrupt_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 300)
