// FileAccess over POSIX file descriptors. Every file is reached relative to
// a descriptor of its folder: a held one, or one opened for the call. So a
// held folder stays the folder it was when it was held, a path too long for
// one system call is followed in pieces, and only the target's own name has
// to fit the limits of a name, not the longer name of its temporary file.
#include "ExpectedFacts.h"
#include "FileAccess.h"
#include "InterruptCleanup.h"
#include "MapGuard.h"
#include "PackingJobs.h"
#include "TemporaryName.h"
#include "posix/StatFacts.h"
#include "posix/GiveTargetPermissions.h"
#include "posix/TemporaryNotes.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// read() and write() move at most this much at once on Linux.
constexpr size_t kMaxTransfer = 0x7ffff000;

struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName Split(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The name under which a folder is held: without the slashes at its end,
// and "." for the folder of a path without one.
std::string FolderKey(const std::string &folder)
{
    if (folder.empty())
        return ".";
    size_t last = folder.find_last_not_of('/');
    return last == std::string::npos ? "/" : folder.substr(0, last + 1);
}

// Opens a folder by a path of any length: one as long as PATH_MAX or longer
// is followed in pieces that end at a "/", each opened relative to the
// folder before it, as the system would follow the path whole.
int OpenFolder(const std::string &folder)
{
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    if (folder.size() < PATH_MAX)
        return open(folder.c_str(), kFlags);
    int at = AT_FDCWD;
    size_t start = 0;
    while (start < folder.size()) {
        size_t end = folder.size();
        if (end - start >= PATH_MAX) {
            size_t slash = folder.rfind('/', start + PATH_MAX - 2);
            if (slash == std::string::npos || slash <= start) {
                if (at != AT_FDCWD)
                    close(at);
                errno = ENAMETOOLONG;
                return -1;
            }
            end = slash + 1;
        }
        int next = openat(at, folder.substr(start, end - start).c_str(), kFlags);
        int error = errno;
        if (at != AT_FDCWD)
            close(at);
        if (next < 0) {
            errno = error;
            return -1;
        }
        at = next;
        start = end;
    }
    return at;
}

// Whether an output may take the place of the entry name in the folder: not
// a folder, and a file there must be one that the user may write. A symbolic
// link is replaced itself, so what it points to does not matter.
bool MayTakeThePlaceOf(int folder_fd, const std::string &name)
{
    struct stat existing;
    if (fstatat(folder_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return S_ISLNK(existing.st_mode) || faccessat(folder_fd, name.c_str(), W_OK, 0) == 0;
}

// A file made by CreateBeside until it is renamed or removed.
struct Temporary {
    FileHandle file = kNoFile;
    int folder_fd = -1;
    std::string name;
    int note = -1;
};

class PosixFileAccess final : public FileAccess {
public:
    bool HoldFolder(const std::string &folder) override
    {
        const std::string key = FolderKey(folder);
        std::lock_guard<std::mutex> hold(lock_);
        Held &held = held_[key];
        if (held.count++ == 0) {
            held.fd = OpenExpectedFolder(key, expected_.Folder(key));
            held.error = errno;
        }
        return held.fd >= 0;
    }

    void ExpectFolder(const std::string &folder, const FileFacts &facts) override
    {
        expected_.ExpectFolder(FolderKey(folder), facts);
    }

    void ReleaseFolder(const std::string &folder) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = held_.find(FolderKey(folder));
        if (found == held_.end() || --found->second.count > 0)
            return;
        if (found->second.fd >= 0)
            close(found->second.fd);
        held_.erase(found);
    }

    void ExpectFile(const std::string &path, const FileFacts &facts) override { expected_.ExpectFile(path, facts); }

    FileHandle OpenExisting(const std::string &path) override
    {
        const std::optional<FileFacts> expected = expected_.File(path);
        auto [folder, name] = Split(path);
        int folder_fd = FolderDescriptor(folder);
        if (folder_fd < 0)
            return kNoFile;
        // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
        int fd = openat(folder_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (expected ? O_NOFOLLOW : 0));
        int error = errno;
        close(folder_fd);
        if (fd < 0) {
            errno = error;
            return kNoFile;
        }
        struct stat info;
        FileFacts found;
        if (fstat(fd, &info) != 0)
            error = errno;
        else if (!S_ISREG(info.st_mode))
            error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        else {
            found = FactsOfStat(info);
            if (!expected || found.SameFile(*expected))
                return fd;
            error = ENOENT;  // the file the batch found is gone from there
        }
        close(fd);
        errno = error;
        return kNoFile;
    }

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        auto [folder, name] = Split(target);
        int folder_fd = FolderDescriptor(folder);
        if (folder_fd < 0)
            return kNoFile;
        // A target name longer than the file system allows would only fail
        // at the rename, after the whole write.
        long longest_name = fpathconf(folder_fd, _PC_NAME_MAX);
        bool fits = !name.empty() && (longest_name <= 0 || name.size() <= static_cast<size_t>(longest_name));
        int error = fits ? 0 : name.empty() ? EINVAL : ENAMETOOLONG;
        if (fits && !MayTakeThePlaceOf(folder_fd, name))
            error = errno;
        else if (fits) {
            for (int attempt = 0; attempt < 16; attempt++) {
                // Noted before it is made, so that no interruption can come
                // between its making and its note.
                Temporary made{kNoFile, folder_fd, NewTemporaryName(getpid())};
                made.note = NoteTemporary(folder_fd, made.name.c_str());
                made.file = openat(folder_fd, made.name.c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (made.file >= 0) {
                    temp_path = (folder == "/" ? std::string() : folder) + "/" + made.name;
                    std::lock_guard<std::mutex> hold(lock_);
                    temporaries_[temp_path] = made;
                    return made.file;
                }
                error = errno;
                ForgetTemporary(made.note);
                if (error != EEXIST)
                    break;
            }
        }
        close(folder_fd);
        errno = error;
        return kNoFile;
    }

    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override
    {
        for (;;) {
            ssize_t got = read(file, buffer, size < kMaxTransfer ? size : kMaxTransfer);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        const auto *at = static_cast<const char *>(buffer);
        while (size > 0) {
            ssize_t put = write(file, at, size < kMaxTransfer ? size : kMaxTransfer);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            at += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    }

    bool Size(FileHandle file, int64_t &size) override
    {
        struct stat info;
        if (fstat(file, &info) != 0)
            return false;
        size = info.st_size;
        return true;
    }

    bool Skip(FileHandle file, int64_t size) override
    {
        struct stat info;
        off_t at = lseek(file, 0, SEEK_CUR);
        if (size < 0 || at < 0 || fstat(file, &info) != 0 || info.st_size - at < size)
            return false;
        return lseek(file, static_cast<off_t>(size), SEEK_CUR) == at + size;
    }

    bool Facts(FileHandle file, FileFacts &facts) override
    {
        struct stat info;
        if (fstat(file, &info) != 0)
            return false;
        facts = FactsOfStat(info);
        return true;
    }

    bool FactsAt(const std::string &path, bool follow_links, FileFacts &facts) override
    {
        auto [folder, name] = Split(path);
        int folder_fd = FolderDescriptor(folder);
        if (folder_fd < 0)
            return false;
        struct stat info;
        bool found = fstatat(folder_fd, name.empty() ? "." : name.c_str(), &info,
                             follow_links ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
        close(folder_fd);
        if (found)
            facts = FactsOfStat(info);
        return found;
    }

    bool Truncate(FileHandle file, int64_t size) override
    {
        return ftruncate(file, size) == 0 && lseek(file, size, SEEK_SET) == size;
    }

    bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) override
    {
        int folder_fd = -1;
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (const auto &[path, temporary] : temporaries_)
                if (temporary.file == file)
                    folder_fd = temporary.folder_fd;
        }
        return folder_fd >= 0 &&
               GiveTargetPermissions(file, folder_fd, Split(target).name.c_str(), sources);
    }

    bool Close(FileHandle file) override
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (auto &[path, temporary] : temporaries_)
                if (temporary.file == file)
                    temporary.file = kNoFile;
        }
        return close(file) == 0;
    }

    bool Replace(const std::string &from, const std::string &to) override { return Move(from, to, true); }

    bool PlaceNew(const std::string &from, const std::string &to) override { return Move(from, to, false); }

    void Remove(const std::string &path) override
    {
        Temporary temporary;
        if (!FindTemporary(path, temporary, true)) {
            unlink(path.c_str());
            return;
        }
        unlinkat(temporary.folder_fd, temporary.name.c_str(), 0);
        Release(temporary);
    }

    bool ReadsAtOffsets() const override { return true; }

    bool ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset) override
    {
        auto *at = static_cast<char *>(buffer);
        while (size > 0) {
            ssize_t got = pread(file, at, size < kMaxTransfer ? size : kMaxTransfer, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0)
                errno = 0;  // fewer bytes than asked for
            if (got <= 0)
                return false;
            at += got;
            offset += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }

    // The room is taken with fallocate(), so that no page of the map is
    // left without a place on the disk; a file system without it is
    // written the plain way.
    uint8_t *MapForWriting(FileHandle file, size_t size) override
    {
        if (size == 0 || fallocate(file, 0, 0, static_cast<off_t>(size)) != 0) {
            Truncate(file, 0);
            return nullptr;
        }
        void *map = GuardedMap(file, size, PROT_READ | PROT_WRITE, MAP_SHARED);
        if (map == nullptr)
            Truncate(file, 0);
        return static_cast<uint8_t *>(map);
    }

    bool Unmap(uint8_t *map, size_t size) override { return EndGuardedMap(map, size); }

    const uint8_t *MapForReading(FileHandle file, size_t size) override
    {
        return size == 0 ? nullptr : static_cast<const uint8_t *>(GuardedMap(file, size, PROT_READ, MAP_PRIVATE));
    }

    bool UnmapRead(const uint8_t *map, size_t size) override
    {
        return EndGuardedMap(const_cast<uint8_t *>(map), size);
    }

private:
    std::map<void *, int> guards_;  // of the maps made by GuardedMap, under lock_

    // The file's first size bytes mapped, with a guard against pages lost
    // under the map; nullptr when either cannot be had.
    void *GuardedMap(FileHandle file, size_t size, int protection, int sharing)
    {
        void *map = mmap(nullptr, size, protection, sharing, file, 0);
        int guard = map == MAP_FAILED ? -1 : GuardMap(map, size);
        if (guard < 0) {
            if (map != MAP_FAILED)
                munmap(map, size);
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(lock_);
        guards_[map] = guard;
        return map;
    }

    bool EndGuardedMap(void *map, size_t size)
    {
        int guard = -1;
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = guards_.find(map);
            if (found == guards_.end())
                return false;
            guard = found->second;
            guards_.erase(found);
        }
        bool whole = EndGuard(guard);
        return munmap(map, size) == 0 && whole;
    }

    // A descriptor of the folder of the caller's own to close: a copy of the
    // held one, or the folder opened by its path when it is not held.
    int FolderDescriptor(const std::string &folder)
    {
        const std::string key = FolderKey(folder);
        std::optional<FileFacts> expected;
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = held_.find(key);
            if (found != held_.end()) {
                if (found->second.fd < 0) {
                    errno = found->second.error;
                    return -1;
                }
                return fcntl(found->second.fd, F_DUPFD_CLOEXEC, 0);
            }
            expected = expected_.Folder(key);
        }
        return OpenExpectedFolder(key, expected);
    }

    // Opens the folder, and refuses another that stands where an expected
    // one was.
    static int OpenExpectedFolder(const std::string &key, const std::optional<FileFacts> &expected)
    {
        int fd = OpenFolder(key);
        if (fd < 0 || !expected)
            return fd;
        struct stat info;
        FileFacts found;
        if (fstat(fd, &info) == 0) {
            found = FactsOfStat(info);
            if (found.SameFile(*expected))
                return fd;
        }
        close(fd);
        errno = ENOENT;
        return -1;
    }

    // Puts the file at from in the place of to. Unless replacing, a file
    // that stands at to then (made after any check before) is kept.
    bool Move(const std::string &from, const std::string &to, bool replacing)
    {
        Temporary temporary;
        if (!FindTemporary(from, temporary))
            return MoveWithin(AT_FDCWD, from, AT_FDCWD, to, replacing);
        // An output always lies beside its target. One that cannot be put
        // there stays noted until it is removed.
        FolderAndName target = Split(to);
        if (target.folder != Split(from).folder ||
            !MoveWithin(temporary.folder_fd, temporary.name, temporary.folder_fd, target.name, replacing))
            return false;
        FindTemporary(from, temporary, true);
        Release(temporary);
        return true;
    }

    // A file system without renameat2()'s RENAME_NOREPLACE still refuses to
    // link a name that stands already: the file is linked under the new
    // name, then its old name goes.
    static bool MoveWithin(int from_fd, const std::string &from, int to_fd, const std::string &to, bool replacing)
    {
        if (replacing)
            return renameat(from_fd, from.c_str(), to_fd, to.c_str()) == 0;
        if (renameat2(from_fd, from.c_str(), to_fd, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
        if (linkat(from_fd, from.c_str(), to_fd, to.c_str(), 0) != 0)
            return false;
        unlinkat(from_fd, from.c_str(), 0);
        return true;
    }

    // The temporary made under path, taken off the list when take is set.
    bool FindTemporary(const std::string &path, Temporary &temporary, bool take = false)
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = temporaries_.find(path);
        if (found == temporaries_.end())
            return false;
        temporary = found->second;
        if (take)
            temporaries_.erase(found);
        return true;
    }

    // The note goes only once the temporary is gone, so that an
    // interruption in between still finds it.
    static void Release(const Temporary &temporary)
    {
        ForgetTemporary(temporary.note);
        close(temporary.folder_fd);
    }

    // A folder held open, and how many holds are left to release.
    struct Held {
        int fd = -1;
        int error = 0;  // why it could not be opened
        int count = 0;
    };

    std::mutex lock_;
    std::map<std::string, Temporary> temporaries_;
    std::map<std::string, Held> held_;
    ExpectedFacts expected_;
};

}  // namespace

FileAccess &SystemFileAccess()
{
    static PosixFileAccess files;
    return files;
}
