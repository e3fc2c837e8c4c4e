// The file access the jobs of this process use: the system's. The build of
// tessel-cli that the tests run (TESSEL_TEST_HOOKS) puts the hooks of
// KillSwitch.h and OutputStepHold.h around it, which obey variables of the
// environment; the program that is installed has neither.
#pragma once

#include "FileAccess.h"

FileAccess &FilesOfThisProcess();
