/*
 * Takes a path's facts from stat, or from lstat to describe a link itself; device 5 and inode 12
 * give the identity "5:12".
 */
#include "PathFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FactsOfPath(const std::string &path, bool follow_links, PathFacts &facts)
{
    struct stat info;
    if ((follow_links ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0)
        return false;
    facts.regular = S_ISREG(info.st_mode);
    facts.size = static_cast<int64_t>(info.st_size);
    facts.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    return true;
}

bool ReadableByThisProcess(const std::string &path)
{
    // AT_EACCESS checks with the effective ids, as opening the file would.
    return faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

std::string NameKey(const std::string &name)
{
    return name;
}
