#include "LostWorker.h"

#include "PackLog.h"
#include "PackNames.h"
#include "TPackHeader.h"
#include "TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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

std::optional<std::pair<dev_t, ino_t>> IdentityAt(int folder, const std::string &name)
{
    struct stat info;
    if (folder < 0 || fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

// Removes the worker's temporaries from the folder open as folder, unless
// that folder has been cleaned already.
void RemoveTemporariesOf(pid_t pid, int folder, std::set<std::pair<dev_t, ino_t>> &cleaned)
{
    struct stat info;
    if (folder < 0 || fstat(folder, &info) != 0 || !cleaned.insert({info.st_dev, info.st_ino}).second)
        return;
    int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing < 0 ? nullptr : fdopendir(listing);
    if (entries == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent *entry = readdir(entries))
        if (IsTemporaryOf(entry->d_name, pid))
            unlinkat(folder, entry->d_name, 0);
    closedir(entries);
}

// The worker's temporaries go from the folders held as the run was handed
// out, and from those the paths name now, where another folder has taken
// a held one's place.
void RemoveTemporaries(pid_t pid, const std::set<std::string> &folders, const HandedRun &handed)
{
    std::set<std::pair<dev_t, ino_t>> cleaned;
    for (const auto &[path, folder] : handed.Folders())
        RemoveTemporariesOf(pid, folder, cleaned);
    for (const std::string &path : folders) {
        int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        RemoveTemporariesOf(pid, folder, cleaned);
        if (folder >= 0)
            close(folder);
    }
}

// The lines of a packed file that the worker put in place before it ended:
// something else stands under its name than when the run was handed out,
// and it is one whole record. Empty when it is not there.
std::vector<ReportLine> WrittenLines(const std::string &packed, const HandedRun &handed)
{
    int folder = handed.Folder(FolderOrHere(packed));
    const std::string name = NamePart(packed);
    std::optional<std::pair<dev_t, ino_t>> now = IdentityAt(folder, name);
    if (!now || now == handed.TargetThen(packed))
        return {};
    int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return {};
    TPackHeader header{};
    struct stat info;
    bool whole = pread(file, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                 fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
                 std::equal(std::begin(kPackMagic), std::end(kPackMagic), header.Magic) && header.PayloadSize >= 0 &&
                 info.st_size == static_cast<off_t>(kHeaderSize) + header.PayloadSize;
    close(file);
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
        if (folders_.count(folder) == 0)
            folders_[folder] = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (run.encode)
            targets_[PackedName(file)] = IdentityAt(folders_[folder], NamePart(PackedName(file)));
    }
}

HandedRun::~HandedRun()
{
    Close();
}

HandedRun::HandedRun(HandedRun &&other) noexcept : folders_(std::move(other.folders_)), targets_(std::move(other.targets_))
{
    other.folders_.clear();
}

HandedRun &HandedRun::operator=(HandedRun &&other) noexcept
{
    if (this != &other) {
        Close();
        folders_ = std::move(other.folders_);
        targets_ = std::move(other.targets_);
        other.folders_.clear();
    }
    return *this;
}

void HandedRun::Close()
{
    for (const auto &[path, folder] : folders_)
        if (folder >= 0)
            close(folder);
    folders_.clear();
}

int HandedRun::Folder(const std::string &folder) const
{
    auto found = folders_.find(folder);
    return found == folders_.end() ? -1 : found->second;
}

std::optional<std::pair<dev_t, ino_t>> HandedRun::TargetThen(const std::string &packed) const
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
