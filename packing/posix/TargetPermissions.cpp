#include "TargetPermissions.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPlainCreate = 0666;
constexpr mode_t kGroupBits = S_IRWXG;
constexpr mode_t kOwnerBits = S_IRWXU;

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

}  // namespace

unsigned NarrowedPermissions(unsigned plain, unsigned source_permissions)
{
    return (plain & kOwnerBits) | (plain & source_permissions & 0077);
}

bool GiveTargetPermissions(int fd, int folder_fd, const char *target_name, unsigned source_permissions)
{
    struct stat replaced;
    bool replacing = fstatat(folder_fd, target_name, &replaced, AT_SYMLINK_NOFOLLOW) == 0;
    // A symbolic link is replaced itself; its own mode means nothing.
    if (!replacing || !S_ISREG(replaced.st_mode)) {
        mode_t mode = NarrowedPermissions(kPlainCreate & ~CurrentUmask(), source_permissions);
        return fchmod(fd, mode) == 0 && (!replacing || fsync(fd) == 0);
    }
    // fchown() clears set-user-ID bits, so the mode is set after it.
    mode_t mode = NarrowedPermissions(KeepOwner(fd, replaced), source_permissions);
    return fchmod(fd, mode) == 0 && fsync(fd) == 0;
}
