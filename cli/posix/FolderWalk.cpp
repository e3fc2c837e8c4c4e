// The walk of -r on Linux, by descriptors.
#include "FolderWalk.h"

#include "PackNames.h"
#include "posix/StatFacts.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A folder under a walked folder is opened without following a symbolic
// link that has taken its place.
constexpr int kSubfolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entry read from the folder is no longer there as it was: removed, or
// a folder that has since become something else (a file or a link).
bool IsGone(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// The names in the folder open as fd, "." and ".." left out, in byte order;
// false when the folder cannot be read to its end.
bool NamesIn(int fd, std::vector<std::string> &names)
{
    int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = own < 0 ? nullptr : fdopendir(own);
    if (dir == nullptr) {
        if (own >= 0)
            close(own);
        return false;
    }
    bool complete = true;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir);
        if (entry == nullptr) {
            complete = errno == 0;
            break;
        }
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return complete;
}

bool SameFolder(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Walks a tree by descriptors: every entry is looked at relative to its
// folder's descriptor, so neither the depth nor the length of a path
// matters. A subfolder is walked with its parent closed, and the walk climbs
// back by "..", which must be the folder it left, so that it needs a few
// descriptors whatever the depth (a limit of 1024 open files would
// otherwise end it 1024 folders down). The folders being walked stand on a
// stack of its own, not on the call stack, so that depth costs only memory.
// Anything that cannot be looked at, for any reason but its being gone
// since its folder was read, goes into the list as it is, so that the batch
// reports it as a file that cannot be opened.
class TreeWalk {
public:
    explicit TreeWalk(WalkedInputs &found) : found_(found), files_(found.files) {}

    // Walks the folder open as fd, named path, and closes fd.
    void Walk(int fd, const std::string &path)
    {
        Begin(fd, path, false);
        while (!stack_.empty()) {
            Folder &folder = stack_.back();
            if (folder.next == folder.names.size()) {
                End();
            } else if (folder.fd < 0) {
                // The rest of this folder cannot be reached any more.
                files_.push_back(folder.path);
                End();
            } else {
                const std::string name = folder.names[folder.next++];
                Visit(name);
            }
        }
    }

private:
    // A folder being walked.
    struct Folder {
        std::string path;
        struct stat self {};
        std::vector<std::string> names;
        size_t next = 0;  // the index of the next name to visit
        // -1 while a subfolder is walked with this folder closed, and once
        // the way back to it was lost.
        int fd = -1;
        // Entered with its parent kept open, as it gives no way back by "..".
        bool parent_kept = false;
        bool holds_a_file = false;
    };

    // Takes up the folder open as fd; one that cannot be read is listed
    // itself, and the walk climbs back from it at once.
    void Begin(int fd, const std::string &path, bool parent_kept)
    {
        Folder folder;
        folder.path = path;
        folder.fd = fd;
        folder.parent_kept = parent_kept;
        if (fstat(fd, &folder.self) != 0 || !NamesIn(fd, folder.names)) {
            files_.push_back(path);
            folder.names.clear();
        }
        stack_.push_back(std::move(folder));
    }

    // Leaves the folder on top, back into the one it was found in: by "..",
    // which must be that folder, unless that one was kept open.
    void End()
    {
        Folder done = std::move(stack_.back());
        stack_.pop_back();
        if (!stack_.empty() && !done.parent_kept)
            stack_.back().fd = done.fd < 0 ? -1 : ClimbBack(done.fd, stack_.back().self);
        if (done.fd >= 0)
            close(done.fd);
    }

    // Lists the entry of the folder on top, or enters it when it is a
    // folder.
    void Visit(const std::string &name)
    {
        Folder &folder = stack_.back();
        const std::string path = PathInFolder(folder.path, name);
        struct stat info;
        if (fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!IsGone(errno))
                files_.push_back(path);
            return;
        }
        if (S_ISREG(info.st_mode)) {
            files_.push_back(path);
            found_.found_files.emplace_back(path, FactsOfStat(info));
            if (!folder.holds_a_file) {
                folder.holds_a_file = true;
                found_.folders.emplace_back(folder.path, FactsOfStat(folder.self));
            }
        } else if (S_ISDIR(info.st_mode)) {
            Enter(name, path);
        }
    }

    void Enter(const std::string &name, const std::string &path)
    {
        Folder &folder = stack_.back();
        int child = openat(folder.fd, name.c_str(), kSubfolderFlags);
        if (child < 0) {
            if (!IsGone(errno))
                files_.push_back(path);
            return;
        }
        // A folder that may be read but not searched gives no way back by
        // "..": its parent stays open meanwhile, which costs one descriptor
        // only, as nothing below such a folder can be entered.
        bool climbs_back = CanClimbBack(child);
        if (climbs_back) {
            close(folder.fd);
            folder.fd = -1;
        }
        Begin(child, path, !climbs_back);
    }

    static bool CanClimbBack(int child)
    {
        int parent = openat(child, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return false;
        close(parent);
        return true;
    }

    // The folder above the one open as child, when it is still the folder
    // the walk came from; -1 otherwise.
    static int ClimbBack(int child, const struct stat &folder)
    {
        int parent = openat(child, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        if (parent >= 0 && (fstat(parent, &info) != 0 || !SameFolder(info, folder))) {
            close(parent);
            parent = -1;
        }
        return parent;
    }

    WalkedInputs &found_;
    std::vector<std::string> &files_;
    std::vector<Folder> stack_;
};

}  // namespace

bool WalkFolder(const std::string &folder, WalkedInputs &found)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    TreeWalk(found).Walk(fd, folder);
    return true;
}
