// tessel-cli: the packer's encode and decode jobs, and a look into packed
// files, from the command line, over the same engine and codec library as
// the window program.
#include "ConsoleWindow.h"
#include "InspectCommands.h"
#include "InterruptCleanup.h"
#include "LZSSDLL.h"
#include "PackingJobs.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef TESSEL_VERSION
#define TESSEL_VERSION "unknown"
#endif

namespace {

constexpr int kAllDone = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageOrCodec = 2;

const char kUsage[] =
    "usage: tessel-cli [-q] encode FILE...\n"
    "       tessel-cli [-q] encode --merge PATH FILE...\n"
    "       tessel-cli [-q] decode FILE...\n"
    "       tessel-cli [-q] list FILE...\n"
    "       tessel-cli [-q] test FILE...\n"
    "       tessel-cli --help | --version\n";

const char kHelp[] =
    "\n"
    "  encode FILE...               pack each FILE into its own .LZS file beside it\n"
    "  encode --merge PATH FILE...  pack all FILEs into the one merged file PATH\n"
    "  decode FILE...               unpack each packed file into its own folder\n"
    "  list FILE...                 print each record: name, raw or compressed,\n"
    "                               payload size, unpacked size (tab-separated)\n"
    "  test FILE...                 decode each record in memory, print good or failed\n"
    "  -q                           print nothing on standard output\n"
    "\n"
    "Existing files are replaced without asking. Exit status: 0 when every file\n"
    "was done, 1 when any failed, 2 for a usage error or a missing LZSS.DLL.\n";

struct Command {
    bool quiet = false;
    std::string verb;
    std::string merge_path;
    bool merge = false;
    std::vector<std::string> files;
};

int UsageError(const char *problem)
{
    std::fprintf(stderr, "tessel-cli: %s\n%s", problem, kUsage);
    return kUsageOrCodec;
}

// Fills command from the arguments; false on a usage error.
bool ParseArguments(int argc, char **argv, Command &command)
{
    int i = 1;
    for (; i < argc && !std::strcmp(argv[i], "-q"); i++)
        command.quiet = true;
    if (i == argc)
        return false;
    command.verb = argv[i++];
    if (command.verb == "encode" && i < argc && !std::strcmp(argv[i], "--merge")) {
        if (++i == argc)
            return false;
        command.merge = true;
        command.merge_path = argv[i++];
    }
    for (; i < argc; i++)
        command.files.emplace_back(argv[i]);
    return !command.files.empty();
}

bool IsKnownVerb(const std::string &verb)
{
    return verb == "encode" || verb == "decode" || verb == "list" || verb == "test";
}

// The start-up's report of a missing library, on standard error.
void ReportMissingCodec()
{
    std::fputs("Error: Can not load LZSS.DLL file. \n"
               "Need LZSS.DLL for encode/decode file.\n"
               "recommanded DLL version = 1.3.5\n",
               stderr);
}

int RunJob(const Command &command)
{
    ConsoleWindow window(command.files, command.quiet);
    window.FollowCodecProgress();
    if (command.merge)
        window.SetMergeTarget(command.merge_path);
    int failed = command.verb == "encode"
                     ? CountedEncodeBatch(window, CodecEntries, SystemFileAccess())
                     : CountedDecodeBatch(window, CodecEntries, SystemFileAccess());
    return failed ? kSomeFailed : kAllDone;
}

int Run(const Command &command)
{
    if (command.verb == "list")
        return ListPackedFiles(command.files, command.quiet) ? kSomeFailed : kAllDone;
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
    if (argc == 2 && !std::strcmp(argv[1], "--help")) {
        std::printf("%s%s", kUsage, kHelp);
        return kAllDone;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::printf("tessel-cli %s\n", TESSEL_VERSION);
        return kAllDone;
    }
    Command command;
    if (!ParseArguments(argc, argv, command))
        return UsageError("a command and at least one file are needed");
    if (!IsKnownVerb(command.verb))
        return UsageError(("unknown command: " + command.verb).c_str());
    return Run(command);
}
