// Runs tessel-cli as a child process under resource limits and collects
// what it prints: the way a user's shell would run it, with the disk or the
// memory running out underneath.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct CliLimits {
    std::optional<rlim_t> file_size;  // RLIMIT_FSIZE
    // RLIMIT_AS. With the sanitizers built in, whose shadow memory alone
    // reserves far more address space, each allocation is limited instead.
    std::optional<rlim_t> address_space;
    bool ignore_sigxfsz = true;           // false: the child gets SIGXFSZ's default
    std::optional<uid_t> user;            // run as this user, in its own group only
    std::optional<rlim_t> open_files;     // RLIMIT_NOFILE
};

struct CliRun {
    bool exited = false;  // false: killed by a signal or never started
    int status = -1;
    int signal = 0;  // the signal that ended it
    std::vector<std::string> lines;  // standard output, one entry per line
    std::string errors;              // standard error

    // How the run ended and what it printed, for a failed expectation.
    std::string Describe() const;
};

CliRun RunCli(const std::vector<std::string> &arguments, const CliLimits &limits = {});

// tessel-cli started and not yet waited for, so that it can be sent a signal.
struct CliChild {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};
CliChild StartCli(const std::vector<std::string> &arguments, const CliLimits &limits = {});

// Collects what the child prints and waits for its end.
CliRun FinishCli(CliChild &child);

CliLimits OneGibOfMemory();
