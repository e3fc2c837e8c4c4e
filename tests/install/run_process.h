// Runs a program as a child process, without a shell, and collects what it
// prints. The install tests use it to drive cmake, cpack, the desktop tools
// and the installed programs from outside, as a user would.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
    std::filesystem::path working_folder;  // empty: the test's own
    std::vector<std::pair<std::string, std::string>> set_environment;
    std::vector<std::string> unset_environment;
    int timeout_seconds = 120;  // a hung child is killed and reported
};

struct RunResult {
    bool started = false;
    bool exited = false;  // false: killed by a signal or by the timeout
    int exit_status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

RunResult RunProcess(const std::vector<std::string> &command, const RunOptions &options = {});

// One line naming the command and how it ended, with its output, for the
// message of a failed expectation.
std::string Describe(const std::vector<std::string> &command, const RunResult &result);
