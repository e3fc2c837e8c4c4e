// A way for tests to end a process as `kill -9` would, at a point they
// choose instead of at a moment they would have to guess: with
// TESSEL_TEST_KILL_WRITING=NAME in the environment, the process that
// writes an output whose target's name is NAME ends itself by SIGKILL
// right after the first bytes reach the output's temporary file. Without
// it, this is the system's file access as it is.
#pragma once

#include "FileAccess.h"

// The file access the jobs of this process use: the system's, under the
// test hooks of this file and of OutputStepHold.h where their variables
// are set.
FileAccess &FilesOfThisProcess();
