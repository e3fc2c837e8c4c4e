// The one table of what tessel-cli can be asked to do: its command words
// (encode, decode, list, test) and the options that stand alone and run
// instead of a command (--help, --completion-helper, --version), each with
// the function that does it. main runs what the table picks; the command
// line takes its command words, in their order, from here.
#pragma once

#include <string>
#include <vector>

struct Command;

struct CommandEntry {
    const char *name;  // the command word; for an option that stands alone, its spelling
    int (*run)(const Command &command);  // returns the exit status
    // For an option that stands alone: the field of Command it sets. nullptr
    // for a command word.
    bool Command::*alone;
    bool needs_codec;  // LZSS.DLL is loaded before run and freed after it
};

// What to run for a parsed command line: the first option that stands alone
// and was given, in the table's order, or else the entry of the command
// word; nullptr for a word that is no command.
const CommandEntry *EntryToRun(const Command &command);

// The command words, in the table's order.
std::vector<std::string> CommandWords();
