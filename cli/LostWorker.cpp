#include "LostWorker.h"

#include "PackLog.h"
#include "PackNames.h"
#include "TPackHeader.h"
#include "TemporaryName.h"

#include <algorithm>
#include <set>

namespace {

std::string NotDone(const std::string &file, bool encode)
{
    return "Error : " + file + (encode ? " was not packed" : " was not unpacked") + ": its worker process ended !";
}

std::string FolderOrHere(const std::string &path)
{
    std::string folder = FolderPart(path);
    return folder.empty() ? "." : folder;
}

// The folder the file's outputs are written in.
std::string TargetFolder(const std::string &file, const UnfinishedFiles &unfinished)
{
    if (!unfinished.encode && !unfinished.options.output_folder.empty())
        return unfinished.options.output_folder;
    return FolderOrHere(unfinished.encode ? PackedName(file) : file);
}

// Removes the worker's temporaries from the folder, unless that folder
// has been cleaned already.
void RemoveTemporariesOf(pid_t pid, const HandedFolder &folder, std::set<std::string> &cleaned)
{
    std::optional<std::string> identity = folder.Identity();
    if (!identity || !cleaned.insert(*identity).second)
        return;
    folder.RemoveEntries([pid](const std::string &name) { return IsTemporaryOf(name, pid); });
}

// The worker's temporaries go from the folders held as the run was handed
// out, and from those the paths name now, where another folder has taken
// a held one's place.
void RemoveTemporaries(pid_t pid, const std::set<std::string> &folders, const HandedRun &handed)
{
    std::set<std::string> cleaned;
    for (const auto &[path, folder] : handed.Folders())
        RemoveTemporariesOf(pid, folder, cleaned);
    for (const std::string &path : folders)
        RemoveTemporariesOf(pid, HandedFolder(path), cleaned);
}

// The lines of a packed file that the worker put in place before it ended:
// something else stands under its name than when the run was handed out,
// and it is one whole record. Empty when it is not there.
std::vector<ReportLine> WrittenLines(const std::string &packed, const HandedRun &handed)
{
    const HandedFolder *folder = handed.Folder(FolderOrHere(packed));
    const std::string name = NamePart(packed);
    std::optional<std::string> now = folder != nullptr ? folder->IdentityOf(name) : std::nullopt;
    if (!now || now == handed.TargetThen(packed))
        return {};
    TPackHeader header{};
    int64_t size = 0;
    bool whole = folder->ReadStart(name, &header, sizeof header, size) &&
                 std::equal(std::begin(kPackMagic), std::end(kPackMagic), header.Magic) && header.PayloadSize >= 0 &&
                 size == static_cast<int64_t>(kHeaderSize) + header.PayloadSize;
    if (!whole)
        return {};
    std::vector<ReportLine> lines;
    if (header.Compressed == 0)
        lines.push_back({PackLog::kRatioZero, false});
    lines.push_back({PackLog::Written(packed), false});
    return lines;
}

}  // namespace

HandedRun::HandedRun(const UnfinishedFiles &run)
{
    for (const std::string &file : run.files) {
        std::string folder = TargetFolder(file, run);
        auto held = folders_.try_emplace(folder, folder).first;
        if (run.encode)
            targets_[PackedName(file)] = held->second.IdentityOf(NamePart(PackedName(file)));
    }
}

const HandedFolder *HandedRun::Folder(const std::string &folder) const
{
    auto found = folders_.find(folder);
    return found == folders_.end() || !found->second.IsOpen() ? nullptr : &found->second;
}

std::optional<std::string> HandedRun::TargetThen(const std::string &packed) const
{
    auto found = targets_.find(packed);
    return found == targets_.end() ? std::nullopt : found->second;
}

RunReport ReportLostFiles(const UnfinishedFiles &unfinished, pid_t pid, const HandedRun &handed)
{
    RunReport report;
    std::set<std::string> folders;
    int32_t not_done = 0;
    for (const std::string &file : unfinished.files) {
        std::vector<ReportLine> written =
            unfinished.encode && pid > 0 ? WrittenLines(PackedName(file), handed) : std::vector<ReportLine>();
        if (written.empty()) {
            report.lines.push_back({NotDone(file, unfinished.encode), true});
            report.lines.push_back({PackLog::kSkipping, true});
            not_done++;
        }
        report.lines.insert(report.lines.end(), written.begin(), written.end());
        folders.insert(TargetFolder(file, unfinished));
    }
    if (pid > 0)
        RemoveTemporaries(pid, folders, handed);
    report.files = static_cast<uint32_t>(unfinished.files.size());
    // The run's count of failures came with its last part, which is lost:
    // whether the files it had reported failed is not known, so a lost run
    // counts as failed even where every file is found in place.
    report.failures = not_done > 0 ? not_done : 1;
    return report;
}
