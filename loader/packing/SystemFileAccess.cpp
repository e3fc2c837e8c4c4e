// FileAccess over POSIX file descriptors.
#include "FileAccess.h"
#include "PackingJobs.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// read() and write() move at most this much at once on Linux.
constexpr size_t kMaxTransfer = 0x7ffff000;

// "a.bin" gives ".", "/a.bin" gives "/" and "out/a.bin" gives "out". A slash at position 0 is
// handled apart, since cutting before it would leave an empty string instead of the root.
std::string FolderOf(const std::string &target)
{
    size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

std::string TemporaryName(const std::string &folder)
{
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    // The name takes 8 + 16 + 4 characters and the closing zero, 29 of the 32 bytes.
    std::snprintf(suffix, sizeof suffix, ".tessel-%016llx.tmp",
                  static_cast<unsigned long long>(random()));
    return (folder == "/" ? std::string() : folder) + "/" + suffix;
}

class PosixFileAccess final : public FileAccess {
public:
    FileHandle OpenExisting(const std::string &path) override
    {
        // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return kNoFile;
        struct stat info;
        // The check asks the open descriptor, not the path, so the file that passes is the one
        // later read, even if the path is renamed in between.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return kNoFile;
        }
        return fd;
    }

    bool Exists(const std::string &path) override
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        // A folder cannot be replaced by a file; refuse it before anything is written.
        struct stat existing;
        if (lstat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
            return kNoFile;
        std::string folder = FolderOf(target);
        // The temporary's own name is short: a target name longer than the
        // file system allows would only fail at the rename, after the write.
        size_t slash = target.rfind('/');
        size_t name_length = slash == std::string::npos ? target.size() : target.size() - slash - 1;
        long longest_name = pathconf(folder.c_str(), _PC_NAME_MAX);
        // The length counts bytes: under a limit of 255, a name of 256 is refused. pathconf()
        // gives -1 when there is no limit or it cannot be told, and the check is then passed over.
        if (longest_name > 0 && name_length > static_cast<size_t>(longest_name))
            return kNoFile;
        // O_EXCL makes the open fail with EEXIST when the name is taken, even by a dangling link,
        // so no other file is ever opened here. Only that error is worth another random name; a
        // missing folder or a full disk would fail the same way again.
        for (int attempt = 0; attempt < 16; attempt++) {
            std::string candidate = TemporaryName(folder);
            int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                temp_path = candidate;
                return fd;
            }
            if (errno != EEXIST)
                return kNoFile;
        }
        return kNoFile;
    }

    bool Read(FileHandle file, void *buffer, size_t size) override
    {
        auto *at = static_cast<char *>(buffer);
        // One read() may bring less than was asked for, so the loop goes on from where it stopped.
        // A result of 0 is the end of the file before size bytes were read, hence a failure, with
        // the buffer partly filled. A size of 0 succeeds at once.
        while (size > 0) {
            ssize_t got = read(file, at, size < kMaxTransfer ? size : kMaxTransfer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        const auto *at = static_cast<const char *>(buffer);
        while (size > 0) {
            ssize_t put = write(file, at, size < kMaxTransfer ? size : kMaxTransfer);
            if (put < 0 && errno == EINTR)
                continue;
            // What was written before a failure stays in the file.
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

    bool Truncate(FileHandle file, int64_t size) override
    {
        // ftruncate() leaves the file position alone. After 100 bytes cut back to 40, the next
        // write would land at 100 and leave zeros from 40 on, so the position is moved to the new
        // end as well.
        return ftruncate(file, size) == 0 && lseek(file, size, SEEK_SET) == size;
    }

    bool Close(FileHandle file) override { return close(file) == 0; }

    bool Replace(const std::string &from, const std::string &to) override
    {
        // rename() swaps the name in one step but only within one file system, which is why the
        // temporary is made in the target's folder.
        return rename(from.c_str(), to.c_str()) == 0;
    }

    void Remove(const std::string &path) override { unlink(path.c_str()); }
};

}  // namespace

FileAccess &SystemFileAccess()
{
    static PosixFileAccess files;
    return files;
}
