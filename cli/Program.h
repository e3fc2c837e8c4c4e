// tessel-cli once its system has started it: the command line parsed, the
// command run, its exit status returned. The entry point of each system
// (posix/main.cpp, win32/main.cpp) prepares the process and hands over the
// arguments as UTF-8.
#pragma once

int RunProgram(int argc, char **argv);
