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
#include "StandardOutputTargets.h"
#include "StreamInputs.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

BatchOptions OptionsOf(const Command &command)
{
    BatchOptions options;
    options.output_folder = command.output_folder.value_or("");
    options.keep_existing = command.no_clobber;
    options.only_records = command.only;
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

bool EndsWithNoCase(const std::string &name, const std::string &end)
{
    if (name.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); i++)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    return true;
}

std::string LeftAlonePacked(const std::string &path)
{
    return path + " is a packed file already, left alone (-f packs it)";
}

// A packed file named as one, which encode leaves alone unless forced, as
// gzip does with ".gz": packed again it would only grow, and its packed
// form would take its own name.
bool LooksPacked(const std::string &path)
{
    return EndsWithNoCase(path, ".LZS") || EndsWithNoCase(path, ".lmf");
}

// The inputs to pack; each one left alone is told, in list order, before
// the batch begins. They are no files of the batch then, which may replace
// them.
std::vector<std::string> InputsToPack(const Command &command, ConsoleFrontEnd &console)
{
    std::vector<std::string> inputs = InputsOf(command);
    if (command.force)
        return inputs;
    std::vector<std::string> kept;
    for (const std::string &input : inputs) {
        if (LooksPacked(input))
            console.AddLog(LeftAlonePacked(input));
        else
            kept.push_back(input);
    }
    return kept;
}

// The path that names standard input in the batch's list: for encode the
// name it is stored under, which the list holds in place of "-".
std::string StandardInputPath(const Command &command, BatchKind kind, std::vector<std::string> &files)
{
    if (kind == BatchKind::Decode)
        return "-";
    std::replace(files.begin(), files.end(), std::string("-"), command.StandardInputName());
    return command.StandardInputName();
}

// Streams are read whole by one process, and standard output is written
// by one: a batch with either runs one file after the other. So does one
// that takes chosen records, which are found or missed over the whole batch.
bool RunsInOneProcess(const Command &command, const std::vector<std::string> &files, const std::string &standard_input)
{
    auto is_stream = [&](const std::string &file) { return IsStream(file, standard_input); };
    return command.to_stdout || !command.only.empty() || std::any_of(files.begin(), files.end(), is_stream);
}

int RunBatch(const Command &command, BatchKind kind)
{
    // With -c standard output carries the outputs: only failure lines are
    // printed, on standard error.
    ConsoleFrontEnd console({}, command.quiet || command.to_stdout);
    std::vector<std::string> files = kind == BatchKind::Encode ? InputsToPack(command, console) : InputsOf(command);
    const std::string standard_input = StandardInputPath(command, kind, files);
    console.SetItems(files);
    StreamInputs streams(FilesOfThisProcess(), standard_input);
    StandardOutputTargets to_stdout(streams);
    FileAccess &files_used = command.to_stdout ? static_cast<FileAccess &>(to_stdout) : streams;
    if (command.to_stdout)
        console.WriteOutputsToStandardOutput();
    const BatchOptions options = OptionsOf(command);
    // The -C folder is opened once for the run, before any worker starts,
    // and every record of every worker goes into that one folder.
    HeldFolder output_folder(SystemFileAccess());
    if (!options.output_folder.empty())
        output_folder.Hold(options.output_folder);
    auto run_batch = [&](BatchFrontEnd &on) {
        return kind == BatchKind::Encode
                   ? CountedEncodeBatch(on, CodecEntries, files_used, options)
                   : CountedDecodeBatch(on, CodecEntries, files_used, options);
    };
    ParallelBatch parallel{kind, RunsInOneProcess(command, files, standard_input) ? 1 : command.jobs, options};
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
