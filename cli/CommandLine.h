// The command line of tessel-cli: a command word, files, and options that
// may stand before or after the command, up to a "--" after which every
// argument is a file. Options come from one table in CommandLine.cpp, which
// also gives the usage lines and --help; a new option is one entry there
// and a field here.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Command {
    std::string verb;  // encode, decode, list or test
    std::vector<std::string> files;

    bool help = false;     // --help
    bool version = false;  // --version
    bool quiet = false;    // -q
    bool merge = false;    // --merge PATH
    std::string merge_path;
    bool no_clobber = false;  // -n, --no-clobber
    std::optional<std::string> output_folder;  // -C DIR
    bool recursive = false;  // -r
    bool long_list = false;  // --long
};

// Fills command from the arguments. On a usage error returns false and
// says why in problem.
bool ParseCommandLine(int argc, char **argv, Command &command, std::string &problem);

// The usage lines, one per command, with the options it takes.
std::string UsageText();

// UsageText, then the commands, the options and examples.
std::string HelpText();
