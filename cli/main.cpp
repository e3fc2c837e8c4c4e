// tessel-cli: the packer's encode and decode jobs, and a look into packed
// files, from the command line, over the same engine and codec library as
// the window program. What each command does is in the file named after
// it; CommandTable says which one runs.
#include "CommandLine.h"
#include "CommandTable.h"
#include "ExitStatus.h"
#include "InterruptCleanup.h"
#include "LZSSDLL.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

int UsageError(const std::string &problem)
{
    WriteLine(stderr, "tessel-cli: " + problem);
    std::fputs(UsageText().c_str(), stderr);
    return kUsageOrCodec;
}

bool IsFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

int main(int argc, char **argv)
{
    // Past a file size limit (ulimit -f) a write then fails and is reported
    // like any other, instead of the signal ending the batch half-way.
    std::signal(SIGXFSZ, SIG_IGN);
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
