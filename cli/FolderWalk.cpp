#include "FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string Join(const std::string &folder, const std::string &name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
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
// otherwise end it 1024 folders down). Anything that cannot be looked at,
// for any reason but its being gone since its folder was read, goes into
// the list as it is, so that the batch reports it as a file that cannot be
// opened.
class TreeWalk {
public:
    explicit TreeWalk(WalkedInputs &found) : found_(found), files_(found.files) {}

    // Walks the folder open as fd, named path. On return fd is open on that
    // folder again, or -1 when the way back to it was lost.
    void Walk(int &fd, const std::string &path)
    {
        std::vector<std::string> names;
        struct stat self;
        if (fstat(fd, &self) != 0 || !NamesIn(fd, names)) {
            files_.push_back(path);
            return;
        }
        bool holds_a_file = false;
        for (size_t i = 0; i < names.size(); i++) {
            if (fd < 0) {
                // The rest of this folder cannot be reached any more.
                files_.push_back(path);
                return;
            }
            if (Visit(fd, self, Join(path, names[i]), names[i]) && !holds_a_file) {
                holds_a_file = true;
                FileFacts facts;
                facts.device = self.st_dev;
                facts.inode = self.st_ino;
                found_.folders.emplace_back(path, facts);
            }
        }
    }

private:
    // Lists the entry, or walks it when it is a folder; true when it was a
    // regular file of this folder.
    bool Visit(int &fd, const struct stat &folder, const std::string &path, const std::string &name)
    {
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!IsGone(errno))
                files_.push_back(path);
            return false;
        }
        if (S_ISREG(info.st_mode)) {
            files_.push_back(path);
            return true;
        }
        if (S_ISDIR(info.st_mode))
            Enter(fd, folder, path, name);
        return false;
    }

    void Enter(int &fd, const struct stat &folder, const std::string &path, const std::string &name)
    {
        int child = openat(fd, name.c_str(), kSubfolderFlags);
        if (child < 0) {
            if (!IsGone(errno))
                files_.push_back(path);
            return;
        }
        // A folder that may be read but not searched gives no way back by
        // "..": its parent stays open meanwhile, which costs one descriptor
        // only, as nothing below such a folder can be entered.
        if (!CanClimbBack(child)) {
            Walk(child, path);
            if (child >= 0)
                close(child);
            return;
        }
        close(fd);
        fd = -1;
        Walk(child, path);
        if (child >= 0) {
            fd = ClimbBack(child, folder);
            close(child);
        }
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
};

}  // namespace

WalkedInputs FilesUnderFolders(const std::vector<std::string> &inputs)
{
    WalkedInputs found;
    std::vector<std::string> &files = found.files;
    TreeWalk walk(found);
    for (const std::string &input : inputs) {
        struct stat info;
        if (input.empty() || stat(input.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            files.push_back(input);
            continue;
        }
        int fd = open(input.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            files.push_back(input);
            continue;
        }
        walk.Walk(fd, input);
        if (fd >= 0)
            close(fd);
    }
    return found;
}
