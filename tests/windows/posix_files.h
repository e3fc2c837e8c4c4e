// The few POSIX file calls that the engine's job tests make their fixtures
// with, over Win32 calls, for the Windows build of those tests; given to
// them with -include. What has no Windows counterpart (a FIFO, fstatat)
// fails, and
// the cases that need it are left out of the Windows run
// (windows/engine_tests.cmake).
#pragma once

#include <cerrno>
#include <direct.h>
#include <filesystem>
#include <sys/stat.h>
#include <windows.h>

#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) (((mode) & S_IFMT) == S_IFLNK)
#endif

// The full "\\?\" form, which takes paths past MAX_PATH.
inline std::wstring LongPathOf(const char *path)
{
    std::wstring full = std::filesystem::absolute(std::filesystem::path(path)).make_preferred().wstring();
    return full.rfind(L"\\\\", 0) == 0 ? full : L"\\\\?\\" + full;
}

inline int mkdir(const char *path, int)
{
    if (CreateDirectoryW(LongPathOf(path).c_str(), nullptr))
        return 0;
    errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : ENOENT;
    return -1;
}

inline int mkfifo(const char *, int)
{
    errno = ENOSYS;
    return -1;
}

inline int symlink(const char *target, const char *link)
{
    const DWORD kind = (GetFileAttributesW(LongPathOf(target).c_str()) & FILE_ATTRIBUTE_DIRECTORY) &&
                               GetFileAttributesW(LongPathOf(target).c_str()) != INVALID_FILE_ATTRIBUTES
                           ? SYMBOLIC_LINK_FLAG_DIRECTORY
                           : 0;
    const std::wstring to = std::filesystem::path(target).make_preferred().wstring();
    if (CreateSymbolicLinkW(LongPathOf(link).c_str(), to.c_str(), kind))
        return 0;
    errno = EPERM;
    return -1;
}

// A reparse point is described as a symbolic link, without following it.
inline int lstat(const char *path, struct stat *info)
{
    DWORD attributes = GetFileAttributesW(LongPathOf(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = ENOENT;
        return -1;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        *info = {};
        info->st_mode = S_IFLNK | 0777;
        return 0;
    }
    return stat(path, info);
}

// A folder is not opened for *at() calls on Windows.
#ifndef O_PATH
#define O_PATH 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif
inline int fstatat(int, const char *, struct stat *, int)
{
    errno = ENOSYS;
    return -1;
}

// No test runs as the administrator.
inline int geteuid() { return 1; }
