// tessel-cli's option table as `tessel-cli --completion-helper` prints it:
// the command words, and each option with its spellings, the name of its
// value and the commands that take it. The install tests hold the help, the
// man page and the bash completion against it.
#pragma once

#include <string>
#include <vector>

struct TableOption {
    std::vector<std::string> spellings;  // "-n", "--no-clobber"
    std::string value;                   // the name of its value; empty for a switch
    std::vector<std::string> commands;   // empty: it stands alone
};

struct OptionTable {
    std::vector<std::string> commands;
    std::vector<TableOption> options;
};

// Reads the lines of --completion-helper: "commands encode ...", and
// "option -n --no-clobber =VALUE encode decode" for each option.
OptionTable ReadOptionTable(const std::string &text);

// Whether the option has a one-letter spelling ("-n").
bool HasLetter(const TableOption &option);
