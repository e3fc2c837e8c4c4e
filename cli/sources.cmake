# The source lists of tessel-cli, read by its Linux build (cli/CMakeLists.txt)
# and its Windows builds (windows/cross/cli.cmake), so that both build the
# same program: the portable files, and those of each system.
set(CLI_DIR ${CMAKE_CURRENT_LIST_DIR})

# How a batch splits over worker processes (-j).
set(cli_plan_sources
  ${CLI_DIR}/BatchInteraction.cpp
  ${CLI_DIR}/BatchPlan.cpp
  ${CLI_DIR}/FileIdentity.cpp
  ${CLI_DIR}/RingDependence.cpp)

# The commands, their options and their output, the same on every system.
set(cli_portable_sources
  ${CLI_DIR}/Program.cpp
  ${CLI_DIR}/CommandTable.cpp
  ${CLI_DIR}/CommandLine.cpp
  ${CLI_DIR}/HelpCommands.cpp
  ${CLI_DIR}/BatchCommands.cpp
  ${CLI_DIR}/ListCommand.cpp
  ${CLI_DIR}/TestCommand.cpp
  ${CLI_DIR}/PackedFileWalk.cpp
  ${CLI_DIR}/FolderWalk.cpp
  ${CLI_DIR}/ConsoleFrontEnd.cpp
  ${CLI_DIR}/RunReport.cpp
  ${CLI_DIR}/StandardOutput.cpp
  ${CLI_DIR}/StandardOutputTargets.cpp
  ${CLI_DIR}/StreamInputs.cpp
  ${CLI_DIR}/TerminalText.cpp)

# What the program asks of Linux: its entry point, folders, streams, the
# terminal, and the worker processes of -j.
set(cli_posix_sources
  ${CLI_DIR}/posix/main.cpp
  ${CLI_DIR}/posix/FolderWalk.cpp
  ${CLI_DIR}/posix/OutputCloses.cpp
  ${CLI_DIR}/posix/PathKind.cpp
  ${CLI_DIR}/posix/StandardOutputCopy.cpp
  ${CLI_DIR}/posix/StreamSource.cpp
  ${CLI_DIR}/posix/Terminal.cpp
  ${CLI_DIR}/LostWorker.cpp
  ${CLI_DIR}/ParallelBatch.cpp
  ${CLI_DIR}/RingReplay.cpp
  ${CLI_DIR}/WorkerPool.cpp)

# The same of Windows, over wide-character calls. Until -j has worker
# processes there, a batch runs in one process.
set(cli_win32_sources
  ${CLI_DIR}/win32/main.cpp
  ${CLI_DIR}/win32/FolderWalk.cpp
  ${CLI_DIR}/win32/OneProcessBatch.cpp
  ${CLI_DIR}/win32/OutputCloses.cpp
  ${CLI_DIR}/win32/OwnHandles.cpp
  ${CLI_DIR}/win32/PathKind.cpp
  ${CLI_DIR}/win32/StandardOutputCopy.cpp
  ${CLI_DIR}/win32/StreamSource.cpp
  ${CLI_DIR}/win32/SystemError.cpp
  ${CLI_DIR}/win32/Terminal.cpp)

# The file access of the jobs: the system's, and in the build the tests run
# the hooks around it (FilesOfThisProcess.h).
set(cli_files_sources ${CLI_DIR}/FilesOfThisProcess.cpp)
set(cli_test_hook_sources ${CLI_DIR}/KillSwitch.cpp ${CLI_DIR}/OutputStepHold.cpp)
