/*
 * Joins each command word or stand-alone option to its function, and answers two questions from
 * that one table: which entry a parsed command line runs, and which words count as commands. A
 * null alone pointer marks a command word, and both functions tell the two kinds of entry apart by
 * it.
 */
#include "CommandTable.h"

#include "BatchCommands.h"
#include "CommandLine.h"
#include "HelpCommands.h"
#include "ListCommand.h"
#include "TestCommand.h"

namespace {

// The options that stand alone come first: of two given, the earlier one
// runs ("--help --version" prints the help).
const CommandEntry kCommandTable[] = {
    {"--help", PrintHelp, &Command::help, false},
    {"--completion-helper", PrintCompletionHelper, &Command::completion_helper, false},
    {"--version", PrintVersion, &Command::version, false},
    {"encode", RunEncode, nullptr, true},
    {"decode", RunDecode, nullptr, true},
    {"list", RunList, nullptr, false},
    {"test", RunTest, nullptr, true},
};

}  // namespace

const CommandEntry *EntryToRun(const Command &command)
{
    for (const CommandEntry &entry : kCommandTable)
        if (entry.alone != nullptr && command.*entry.alone)
            return &entry;
    // Names are compared for command words alone, so a verb spelled "--help" finds nothing here
    // and ends in nullptr.
    for (const CommandEntry &entry : kCommandTable)
        if (entry.alone == nullptr && command.verb == entry.name)
            return &entry;
    return nullptr;
}

std::vector<std::string> CommandWords()
{
    std::vector<std::string> words;
    for (const CommandEntry &entry : kCommandTable)
        if (entry.alone == nullptr)
            words.push_back(entry.name);
    return words;
}
