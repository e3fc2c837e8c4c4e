// tessel-cli run as a child process, for the test programs built with
// TESSEL_CLI set to its path.
#pragma once

#include "run_process.h"

#include <string>
#include <vector>

inline std::vector<std::string> TesselCommand(const std::vector<std::string> &arguments)
{
    std::vector<std::string> command{TESSEL_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// A batch of the fault tests may take minutes under the sanitizers. They
// read the log whole: the failure lines on standard error and the others on
// standard output, in one pipe in the order printed.
inline RunOptions CliOptions()
{
    RunOptions options;
    options.timeout_seconds = 20 * 60;
    options.standard_out = StandardOut::Merged;
    return options;
}

inline RunResult RunCli(const std::vector<std::string> &arguments, const RunOptions &options = CliOptions())
{
    return RunProcess(TesselCommand(arguments), options);
}

inline RunningChild StartCli(const std::vector<std::string> &arguments, const RunOptions &options = CliOptions())
{
    return StartProcess(TesselCommand(arguments), options);
}

inline RunOptions OneGibOfMemory()
{
    RunOptions options = CliOptions();
    options.address_space = rlim_t{1} << 30;
    return options;
}
