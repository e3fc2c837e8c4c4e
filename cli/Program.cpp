// tessel-cli: the packer's encode and decode jobs, and a look into packed
// files, from the command line, over the same engine and codec library as
// the window program. What each command does is in the file named after
// it; CommandTable says which one runs.
#include "Program.h"

#include "CommandLine.h"
#include "CommandTable.h"
#include "ExitStatus.h"
#include "InterruptCleanup.h"
#include "LZSSDLL.h"
#include "PathKind.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <cstdio>
#include <string>

namespace {

int UsageError(const std::string &problem)
{
    WriteLine(stderr, "tessel-cli: " + problem);
    std::fputs(UsageText().c_str(), stderr);
    return kUsageOrCodec;
}

// The start-up's report of a missing library, on standard error.
void ReportMissingCodec()
{
    std::fputs("Error: Can not load LZSS.DLL file. \n"
               "Need LZSS.DLL for encode/decode file.\n"
               "recommanded DLL version = 1.3.5\n",
               stderr);
}

// Runs the entry, between loading and freeing the codec when it needs it.
int RunWithCodec(const CommandEntry &entry, const Command &command)
{
    if (!entry.needs_codec)
        return entry.run(command);
    if (!LoadCodec()) {
        ReportMissingCodec();
        return kUsageOrCodec;
    }
    int status = entry.run(command);
    FreeCodec();
    return status;
}

// A command word runs once its -C folder is known to exist; at the end,
// lines that standard output lost are told.
int RunCommandWord(const CommandEntry &entry, const Command &command)
{
    if (command.output_folder && !IsFolder(*command.output_folder))
        return UsageError(*command.output_folder + ": no such folder");
    int status = RunWithCodec(entry, command);
    ReportLostOutput();
    return status;
}

}  // namespace

int RunProgram(int argc, char **argv)
{
    InstallInterruptCleanup();
    KeepGoingWhenOutputCloses();
    Command command;
    std::string problem;
    if (!ParseCommandLine(argc, argv, command, problem))
        return UsageError(problem);
    // The parser has let through only a known command word or an option
    // that stands alone.
    const CommandEntry *entry = EntryToRun(command);
    if (entry->alone != nullptr)
        return entry->run(command);
    return RunCommandWord(*entry, command);
}
