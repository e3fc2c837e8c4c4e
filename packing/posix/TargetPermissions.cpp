#include "posix/GiveTargetPermissions.h"

#include "OutputSources.h"
#include "TargetPermissions.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kPlainCreate = 0666;
constexpr mode_t kGroupBits = S_IRWXG;

// The process's umask, read without changing it: umask() itself sets a new
// one, which another thread creating a file meanwhile would get.
mode_t CurrentUmask()
{
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The groups the user is a member of, as the user database lists them;
// none for a user it does not know.
std::vector<unsigned> GroupsOf(uid_t user)
{
    struct passwd entry;
    struct passwd *found = nullptr;
    std::vector<char> text(16384);
    if (getpwuid_r(user, &entry, text.data(), text.size(), &found) != 0 || found == nullptr)
        return {};
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0)
            return {entry.pw_gid};
    }
    return std::vector<unsigned>(groups.begin(), groups.begin() + count);
}

// Whether the replaced file's owner may own the output: the running user
// may, and another only when that user could read every source.
bool MayKeepOwner(const struct stat &replaced, const OutputSources &sources)
{
    return replaced.st_uid == geteuid() || sources.ReadableBy(replaced.st_uid, GroupsOf(replaced.st_uid));
}

// Hands the file to the replaced file's owner and group as far as the
// process may; the permission bits that still fit are returned.
mode_t KeepOwner(int fd, const struct stat &replaced)
{
    mode_t mode = replaced.st_mode & 0777;
    if (fchown(fd, replaced.st_uid, replaced.st_gid) == 0)
        return mode;
    if (fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0)
        return mode;
    struct stat now;
    if (fstat(fd, &now) != 0 || now.st_gid != replaced.st_gid)
        mode &= ~kGroupBits;
    return mode;
}

// Narrows the bits for the group that the file has now.
bool SetNarrowed(int fd, mode_t plain, const OutputSources &sources)
{
    struct stat now;
    return fstat(fd, &now) == 0 && fchmod(fd, NarrowedPermissions(plain, now.st_gid, sources)) == 0;
}

}  // namespace

bool GiveTargetPermissions(int fd, int folder_fd, const char *target_name, const OutputSources &sources)
{
    struct stat replaced;
    bool replacing = fstatat(folder_fd, target_name, &replaced, AT_SYMLINK_NOFOLLOW) == 0;
    // A symbolic link is replaced itself; its own mode means nothing. A
    // file whose owner could not read the sources is replaced by a new one.
    if (!replacing || !S_ISREG(replaced.st_mode) || !MayKeepOwner(replaced, sources))
        return SetNarrowed(fd, kPlainCreate & ~CurrentUmask(), sources) && (!replacing || fsync(fd) == 0);
    // fchown() clears set-user-ID bits, so the mode is set after it.
    return SetNarrowed(fd, KeepOwner(fd, replaced), sources) && fsync(fd) == 0;
}
