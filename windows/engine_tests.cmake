# The packing engine's tests for one architecture (arch, bin_${arch}), under Wine.
# Left out, each for its reason:
# - a file cut short under its map: Windows does not let a mapped file be
#   cut (Win32Files.MappedInputCannotBeCutShortUnderItsMap);
# - a FIFO, a folder closed by its mode bits, /proc, fstatat: nothing of the
#   kind on Windows (the long path's part of TargetNearPathMax passes; its
#   last check reads the output with fstatat);
# - a backslash or colons in a name, device names, names ending in a dot or
#   a space: the Windows name rules' own cases (on Windows the device's name
#   would open the device);
# - a record that replaces the packed file being read: Windows renames over
#   an open file only with POSIX semantics (FileRenameInfoEx), which Wine 8
#   lacks;
# - a symbolic link found to be its target: the link that CreateSymbolicLinkW
#   makes under Wine is not followed.
set(engine_cases_left_out
  FileFailure.EncodeToFileOfAMappedInput
  FileFailure.EncodeToFileOfALargeIncompressibleInput
  FileFailure.InputCutUnderItsMapFailsAndTheBatchGoesOn
  FileFailure.DecodeFileOfALargeRecord
  EncodeJob.FoldersAndOtherNonRegularFilesCannotBeOpened
  EncodeJob.TargetInAFolderThatCannotBeWrittenIsNotOpened
  EncodeJob.ProcFileIsPackedWithItsContents
  EncodeJob.TargetNearPathMaxIsWrittenAndUnpacked
  EncodeJob.NameWithABackslashIsRefusedBeforeAnythingIsReadOrWritten
  EncodeJob.NamesThatWindowsRefusesAreFilesLikeAnyOtherHere
  DecodeJob.StoredNamesAreConfinedToThePackedFilesFolder
  DecodeJob.RecordNamedLikeThePackedFileReplacesItOnlyWhenComplete
  BatchTargetsTest.SameFileIsFoundWhateverThePathSays)
list(JOIN engine_cases_left_out ":" engine_filter)
add_test(NAME windows.${arch}.engine_under_wine
  COMMAND ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch} ${bin_${arch}}/engine_windows_tests.exe
          --gtest_filter=-${engine_filter})
set_tests_properties(windows.${arch}.engine_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
# Ctrl-C while a temporary is being written removes it and keeps the target.
add_test(NAME windows.${arch}.interrupt_under_wine
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/interrupt-under-wine.sh ${WINDOWS_RUN} ${WINDOWS_WINE_PREFIX} ${arch}
          ${bin_${arch}}/engine_windows_tests.exe)
set_tests_properties(windows.${arch}.interrupt_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 300)
