// The benchmark's run in a temporary folder of its own that goes with it.
#pragma once

#include <functional>

// Runs work in a child process, in a process group of its own, with TMPDIR
// set to a new folder in the system's temporary folder, so that every
// folder that a section or a program it starts makes goes there. Once the
// work has ended, however it ended (at its end, on an error, killed by a
// signal), the folder is removed with everything in it; an interruption of
// the benchmark (SIGINT, SIGTERM, SIGHUP) is handed on to the whole group
// first. Returns the work's exit status, or 128 + the signal that ended it;
// 1 when no folder or child can be had.
int RunInTemporaryFolder(const std::function<int()> &work);
