// tessel-cli: the packer's encode and decode jobs, and a look into packed
// files, from the command line, over the same engine and codec library as
// the window program.
#include "CommandLine.h"
#include "ConsoleFrontEnd.h"
#include "FolderWalk.h"
#include "HeldFolder.h"
#include "InspectCommands.h"
#include "InterruptCleanup.h"
#include "KillSwitch.h"
#include "LZSSDLL.h"
#include "PackingJobs.h"
#include "ParallelBatch.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef TESSEL_VERSION
#define TESSEL_VERSION "unknown"
#endif

namespace {

constexpr int kAllDone = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageOrCodec = 2;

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

BatchOptions OptionsOf(const Command &command)
{
    BatchOptions options;
    options.output_folder = command.output_folder.value_or("");
    options.keep_existing = command.no_clobber;
    return options;
}

// The inputs, each folder among them walked with -r. What the walk found is
// what gets packed: a walked folder that another takes the place of before
// its files are packed is not gone into, and its files cannot be opened.
std::vector<std::string> InputsOf(const Command &command)
{
    if (!command.recursive)
        return command.files;
    WalkedInputs walked = FilesUnderFolders(command.files);
    for (const auto &[folder, facts] : walked.folders)
        SystemFileAccess().ExpectFolder(folder, facts);
    return walked.files;
}

int RunJob(const Command &command)
{
    std::vector<std::string> files = InputsOf(command);
    ConsoleFrontEnd console(files, command.quiet);
    const BatchOptions options = OptionsOf(command);
    // The -C folder is opened once for the run, before any worker starts,
    // and every record of every worker goes into that one folder.
    HeldFolder output_folder(SystemFileAccess());
    if (!options.output_folder.empty())
        output_folder.Hold(options.output_folder);
    const bool encode = command.verb == "encode";
    auto run_batch = [&](BatchFrontEnd &on) {
        return encode ? CountedEncodeBatch(on, CodecEntries, FilesOfThisProcess(), options)
                      : CountedDecodeBatch(on, CodecEntries, FilesOfThisProcess(), options);
    };
    ParallelBatch parallel{encode ? BatchKind::Encode : BatchKind::Decode, command.jobs, options};
    int failed = command.merge ? -1 : RunParallelBatch(parallel, files, console, run_batch);
    if (failed < 0) {
        console.FollowCodecProgress();
        if (command.merge)
            console.SetMergeTarget(command.merge_path);
        failed = run_batch(console);
    }
    return failed ? kSomeFailed : kAllDone;
}

int Run(const Command &command)
{
    if (command.verb == "list")
        return ListPackedFiles(command.files, command.quiet, command.long_list) ? kSomeFailed : kAllDone;
    if (!LoadCodec()) {
        ReportMissingCodec();
        return kUsageOrCodec;
    }
    int status = command.verb == "test"
                     ? (TestPackedFiles(command.files, CodecEntries, command.quiet) ? kSomeFailed : kAllDone)
                     : RunJob(command);
    FreeCodec();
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
    if (command.help) {
        std::fputs(HelpText().c_str(), stdout);
        return kAllDone;
    }
    if (command.completion_helper) {
        std::fputs(CompletionHelperText().c_str(), stdout);
        return kAllDone;
    }
    if (command.version) {
        std::printf("tessel-cli %s\n", TESSEL_VERSION);
        return kAllDone;
    }
    if (command.output_folder && !IsFolder(*command.output_folder))
        return UsageError(*command.output_folder + ": no such folder");
    int status = Run(command);
    ReportLostOutput();
    return status;
}
