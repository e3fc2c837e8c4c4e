/*
 * Tells folders from streams (pipes, character devices, sockets), following links; a path that
 * stat cannot look up is neither.
 */
#include "PathKind.h"

#include <sys/stat.h>

bool IsFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool NamesAStream(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode));
}
