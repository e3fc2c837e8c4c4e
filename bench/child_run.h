// A program of the build run as a child process, as a user runs it.
#pragma once

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct ChildRun {
    bool ok = false;  // it ended with status 0
    long peak_kib = 0;
    long peak_anon_kib = 0;  // the most anonymous memory seen, sampled
    double cpu_seconds = 0;  // user and system time
};

// Runs the program with its output thrown away. The peak resident size is
// the child's, from wait4; it starts from what this process holds at the
// fork, so that no big buffer must be held then. Its anonymous memory,
// what it holds beyond the files it maps, is sampled from /proc every few
// milliseconds while it runs.
ChildRun RunChild(const std::vector<std::string> &args);

// User and system time together.
double CpuSecondsOf(const struct rusage &usage);

// The same with its output going to the file at output_path.
ChildRun RunChildInto(const std::vector<std::string> &args, const std::string &output_path);

// Waits for the child pid to end, sampling its anonymous memory meanwhile.
ChildRun WaitForChild(pid_t pid);
