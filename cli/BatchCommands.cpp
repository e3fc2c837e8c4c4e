#include "BatchCommands.h"

#include "CommandLine.h"
#include "ConsoleFrontEnd.h"
#include "ExitStatus.h"
#include "FilesOfThisProcess.h"
#include "FolderWalk.h"
#include "HeldFolder.h"
#include "LZSSDLL.h"
#include "PackingJobs.h"
#include "PackNames.h"
#include "ParallelBatch.h"

#include <set>
#include <string>
#include <vector>

namespace {

BatchOptions OptionsOf(const Command &command)
{
    BatchOptions options;
    options.output_folder = command.output_folder.value_or("");
    options.keep_existing = command.no_clobber;
    return options;
}

// Each listed file is to be read from, and its output made in, the folder
// that it is in now.
void ExpectListedFolders(const std::vector<std::string> &inputs)
{
    FileAccess &files = SystemFileAccess();
    std::set<std::string> folders;
    for (const std::string &input : inputs) {
        const std::string folder = FolderPart(input);
        FileFacts facts;
        if (folders.insert(folder).second && files.FactsAt(folder, true, facts))
            files.ExpectFolder(folder, facts);
    }
}

// The inputs, each folder among them walked with -r. What the batch found
// is what gets packed, whatever has been put in its place since (a symbolic
// link to another folder or file among them): a listed file's folder that
// another folder has taken the place of, a walked folder that another takes
// the place of, and a walked file that is not the file the walk found, are
// not opened.
std::vector<std::string> InputsOf(const Command &command)
{
    ExpectListedFolders(command.files);
    if (!command.recursive)
        return command.files;
    WalkedInputs walked = FilesUnderFolders(command.files);
    for (const auto &[folder, facts] : walked.folders)
        SystemFileAccess().ExpectFolder(folder, facts);
    for (const auto &[file, facts] : walked.found_files)
        SystemFileAccess().ExpectFile(file, facts);
    return walked.files;
}

int RunBatch(const Command &command, BatchKind kind)
{
    std::vector<std::string> files = InputsOf(command);
    ConsoleFrontEnd console(files, command.quiet);
    const BatchOptions options = OptionsOf(command);
    // The -C folder is opened once for the run, before any worker starts,
    // and every record of every worker goes into that one folder.
    HeldFolder output_folder(SystemFileAccess());
    if (!options.output_folder.empty())
        output_folder.Hold(options.output_folder);
    auto run_batch = [&](BatchFrontEnd &on) {
        return kind == BatchKind::Encode
                   ? CountedEncodeBatch(on, CodecEntries, FilesOfThisProcess(), options)
                   : CountedDecodeBatch(on, CodecEntries, FilesOfThisProcess(), options);
    };
    ParallelBatch parallel{kind, command.jobs, options};
    int failed = command.merge ? -1 : RunParallelBatch(parallel, files, console, run_batch);
    if (failed < 0) {
        console.FollowCodecProgress();
        if (command.merge)
            console.SetMergeTarget(command.merge_path);
        failed = run_batch(console);
    }
    return failed ? kSomeFailed : kAllDone;
}

}  // namespace

int RunEncode(const Command &command)
{
    return RunBatch(command, BatchKind::Encode);
}

int RunDecode(const Command &command)
{
    return RunBatch(command, BatchKind::Decode);
}
