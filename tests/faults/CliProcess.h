// Runs tessel-cli as a child process under resource limits and collects
// what it prints: the way a user's shell would run it, with the disk or the
// memory running out underneath.
#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

struct CliLimits {
    std::optional<rlim_t> file_size;      // RLIMIT_FSIZE
    std::optional<rlim_t> address_space;  // RLIMIT_AS
    bool ignore_sigxfsz = true;           // false: the child gets SIGXFSZ's default
};

struct CliRun {
    bool exited = false;  // false: killed by a signal or never started
    int status = -1;
    std::vector<std::string> lines;  // standard output, one entry per line
    std::string errors;              // standard error

    // How the run ended and what it printed, for a failed expectation.
    std::string Describe() const;
};

CliRun RunCli(const std::vector<std::string> &arguments, const CliLimits &limits = {});

// RLIMIT_AS of 1 GiB, unless the sanitizers are built in: their shadow
// memory alone reserves far more address space than that.
CliLimits OneGibOfMemory();
