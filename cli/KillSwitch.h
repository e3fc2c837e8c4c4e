// A way for tests to end a process as `kill -9` would, at a point they
// choose instead of at a moment they would have to guess: with
// TESSEL_TEST_KILL_WRITING=NAME in the environment, the process that
// writes an output whose target's name is NAME ends itself at once
// (SuddenEnd.h) right after the first bytes reach the output's temporary
// file. Without it, the file access is handed back as it is. Only the
// build of tessel-cli that the tests run has it (FilesOfThisProcess.h).
#pragma once

#include "FileAccess.h"

FileAccess &KillingAtFirstWrite(FileAccess &files);
