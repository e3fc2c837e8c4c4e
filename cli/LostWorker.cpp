#include "LostWorker.h"

#include "PackLog.h"
#include "PackNames.h"
#include "TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

std::string NotDone(const std::string &file, bool encode)
{
    return "Error : " + file + (encode ? " was not packed" : " was not unpacked") + ": its worker process ended !";
}

// The folder the file's outputs are written in.
std::string TargetFolder(const std::string &file, const UnfinishedFiles &unfinished)
{
    if (!unfinished.encode && !unfinished.options.output_folder.empty())
        return unfinished.options.output_folder;
    std::string folder = FolderPart(unfinished.encode ? PackedName(file) : file);
    return folder.empty() ? "." : folder;
}

void RemoveTemporariesOf(pid_t pid, const std::string &folder)
{
    DIR *entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent *entry = readdir(entries))
        if (IsTemporaryOf(entry->d_name, pid))
            unlinkat(dirfd(entries), entry->d_name, 0);
    closedir(entries);
}

}  // namespace

RunReport ReportLostFiles(const UnfinishedFiles &unfinished, pid_t pid)
{
    RunReport report;
    std::set<std::string> folders;
    for (const std::string &file : unfinished.files) {
        report.lines.push_back({NotDone(file, unfinished.encode), true});
        report.lines.push_back({PackLog::kSkipping, true});
        folders.insert(TargetFolder(file, unfinished));
    }
    if (pid > 0)
        for (const std::string &folder : folders)
            RemoveTemporariesOf(pid, folder);
    report.files = static_cast<uint32_t>(unfinished.files.size());
    // Its last part lost, a run whose files were all reported still counts
    // as failed: how many of them failed is not known.
    report.failures = unfinished.files.empty() ? 1 : static_cast<int32_t>(unfinished.files.size());
    return report;
}
