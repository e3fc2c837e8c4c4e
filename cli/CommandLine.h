// The command line of tessel-cli: a command word, files, and options that
// may stand before or after the command, up to a "--" after which every
// argument is a file. The command words come from CommandTable. Options
// come from one table in CommandLine.cpp, which also gives the usage lines,
// --help and what the bash completion offers (through --completion-helper);
// a new option is one entry there and a field here, and a paragraph of the
// man page, which the install tests hold against the table.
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
    bool force = false;      // -f, --force
    int jobs = 0;            // -j N; 0: one for each usable core
    bool long_list = false;  // --long
    std::vector<std::string> only;  // --only NAME, as often as given
    bool to_stdout = false;  // -c, --stdout
    std::optional<std::string> stdin_name;  // --name NAME

    // The name standard input, given as the FILE "-", is packed under.
    std::string StandardInputName() const { return stdin_name.value_or("stdin"); }

    bool completion_helper = false;  // --completion-helper, see CompletionHelperText
};

// Fills command from the arguments. On a usage error returns false and
// says why in problem.
bool ParseCommandLine(int argc, char **argv, Command &command, std::string &problem);

// The usage lines, one per command, with the options it takes.
std::string UsageText();

// UsageText, then the commands, the options and examples.
std::string HelpText();

// What --completion-helper prints for the bash completion, from the option
// table: a line "commands" with the command words, then a line "option"
// for each option with its spellings ("-n --no-clobber"), the name of its
// value after "=" ("=DIR") when it takes one, and the commands that take it
// (none for an option that stands alone, as --help does). The option is
// kept out of the table, so --help, the usage lines and the man page, which
// are for people, leave it out.
std::string CompletionHelperText();
