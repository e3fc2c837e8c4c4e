// What a stat record tells of a file, as the engine compares and grants it.
#pragma once

#include "FileAccess.h"

#include <sys/stat.h>

inline FileFacts FactsOfStat(const struct stat &info)
{
    FileFacts facts;
    facts.device = info.st_dev;
    facts.inode = info.st_ino;
    facts.permissions = info.st_mode & 07777;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    return facts;
}
