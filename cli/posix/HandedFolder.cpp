/*
 * Holds one folder open by its descriptor and looks up, reads and removes entries relative to it,
 * so that the work stays with that folder even when its path is renamed or replaced. A folder_
 * below 0 means that nothing is held: lookups then fail and a removal does nothing.
 */
#include "HandedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string IdentityOfStat(const struct stat &info)
{
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

}  // namespace

HandedFolder::HandedFolder(const std::string &path) : folder_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

HandedFolder::~HandedFolder()
{
    if (folder_ >= 0)
        close(static_cast<int>(folder_));
}

HandedFolder::HandedFolder(HandedFolder &&other) noexcept : folder_(other.folder_)
{
    // The destructor of the moved-from object must not close the descriptor that now belongs to
    // this one.
    other.folder_ = -1;
}

bool HandedFolder::IsOpen() const
{
    return folder_ >= 0;
}

std::optional<std::string> HandedFolder::Identity() const
{
    struct stat info;
    if (folder_ < 0 || fstat(static_cast<int>(folder_), &info) != 0)
        return std::nullopt;
    return IdentityOfStat(info);
}

std::optional<std::string> HandedFolder::IdentityOf(const std::string &name) const
{
    struct stat info;
    if (folder_ < 0 || fstatat(static_cast<int>(folder_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return IdentityOfStat(info);
}

bool HandedFolder::ReadStart(const std::string &name, void *data, size_t size, int64_t &file_size) const
{
    int file = folder_ < 0 ? -1 : openat(static_cast<int>(folder_), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info;
    // The read must fill the whole buffer: 10 bytes asked of a file of 6 give false and a
    // file_size of 0.
    bool read = pread(file, data, size, 0) == static_cast<ssize_t>(size) && fstat(file, &info) == 0 &&
                S_ISREG(info.st_mode);
    file_size = read ? static_cast<int64_t>(info.st_size) : 0;
    close(file);
    return read;
}

void HandedFolder::RemoveEntries(const std::function<bool(const std::string &name)> &matches) const
{
    // Opening "." gives the listing a descriptor and a read position of its own, so closedir
    // leaves folder_ open and a later call starts from the first entry.
    int listing = folder_ < 0 ? -1 : openat(static_cast<int>(folder_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing < 0 ? nullptr : fdopendir(listing);
    if (entries == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent *entry = readdir(entries))
        if (matches(entry->d_name))
            unlinkat(static_cast<int>(folder_), entry->d_name, 0);
    closedir(entries);
}
