/*
 * Turns stat results into text keys and remembers each folder's key, failures included, for the
 * life of the object.
 */
#include "FileIdentity.h"

#include "PackNames.h"

#include <sys/stat.h>

namespace {

std::string DeviceAndInode(const struct stat &info)
{
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

}  // namespace

PathKeys FileIdentity::KeysOf(const std::string &path)
{
    PathKeys keys;
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        keys.file = DeviceAndInode(info);
    std::string folder = FolderPart(path);
    auto [known, added] = folders_.emplace(folder, std::string());
    if (added && stat(folder.empty() ? "." : folder.c_str(), &info) == 0)
        known->second = DeviceAndInode(info);
    // With folder key 5:12, the path a/b.txt gets the place 5:12/b.txt, however its folder was
    // spelled.
    keys.place = known->second.empty() ? path : known->second + "/" + NamePart(path);
    return keys;
}
