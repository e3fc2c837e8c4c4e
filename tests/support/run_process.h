// Runs a program as a child process, without a shell, and collects what it
// prints: the one way the test programs start the programs under test
// (tessel-cli, Tessel, and the tools the install tests drive from outside),
// as a user's shell would run them, under resource limits where a test
// makes the disk or the memory run out underneath.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the child's standard output goes.
enum class StandardOut {
    Pipe,        // caught in RunResult::output
    Merged,      // standard output and standard error into one pipe, as
                 // "2>&1" gives them, caught in RunResult::output
    ClosedPipe,  // a pipe whose reader is gone before the program starts
    Closed,      // no descriptor 1 at all
    FullPipe,    // as Merged, behind a pipe full of '#' bytes: the program
                 // stops at its first line until the output is read
    Terminal,    // standard output and standard error on one terminal,
                 // whose whole text is caught in RunResult::output
};

struct RunOptions {
    std::filesystem::path working_folder;  // empty: the test's own
    std::vector<std::pair<std::string, std::string>> set_environment;
    std::vector<std::string> unset_environment;
    StandardOut standard_out = StandardOut::Pipe;
    std::filesystem::path standard_input;  // empty: /dev/null
    // A child still running after this long is killed and reported.
    int timeout_seconds = 120;

    std::optional<rlim_t> file_size;  // RLIMIT_FSIZE
    // RLIMIT_AS. With the sanitizers built in, whose shadow memory alone
    // reserves far more address space, each allocation is limited instead.
    std::optional<rlim_t> address_space;
    bool ignore_sigxfsz = true;        // false: the child gets SIGXFSZ's default
    std::optional<uid_t> user;         // run as this user, in its own group only
    std::optional<rlim_t> open_files;  // RLIMIT_NOFILE
    // The child leads a process group of its own, as a shell's foreground
    // job does: kill(-pid, ...) then reaches it and every process it starts.
    bool own_process_group = false;
};

struct RunResult {
    bool started = false;
    bool exited = false;  // false: killed by a signal or by the timeout
    int exit_status = -1;
    int signal = 0;      // the signal that ended it
    std::string output;  // standard output (with standard error on a terminal)
    std::string errors;  // standard error

    // The status a shell reports: the exit status, or 128 + the signal.
    int Status() const;

    // Standard output, one entry per line.
    std::vector<std::string> Lines() const;

    // How the run ended and what it printed, for a failed expectation.
    std::string Describe() const;
};

// A child started and not yet waited for, so that it can be sent a signal.
struct RunningChild {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    int timeout_seconds = 0;
};

RunningChild StartProcess(const std::vector<std::string> &command, const RunOptions &options = {});

// Collects what the child prints and waits for its end.
RunResult FinishProcess(RunningChild &child);

RunResult RunProcess(const std::vector<std::string> &command, const RunOptions &options = {});

// One line naming the command and how it ended, with its output, for the
// message of a failed expectation.
std::string Describe(const std::vector<std::string> &command, const RunResult &result);
