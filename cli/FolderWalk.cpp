#include "FolderWalk.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The names in folder, "." and ".." left out, in byte order; false when the
// folder cannot be read.
bool NamesIn(const std::string &folder, std::vector<std::string> &names)
{
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

std::string Join(const std::string &folder, const std::string &name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void Walk(const std::string &folder, std::vector<std::string> &files)
{
    std::vector<std::string> names;
    if (!NamesIn(folder, names)) {
        files.push_back(folder);
        return;
    }
    for (const std::string &name : names) {
        std::string path = Join(folder, name);
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;  // gone since the folder was read
        if (S_ISDIR(info.st_mode))
            Walk(path, files);
        else if (S_ISREG(info.st_mode))
            files.push_back(path);
    }
}

}  // namespace

std::vector<std::string> FilesUnderFolders(const std::vector<std::string> &inputs)
{
    std::vector<std::string> files;
    for (const std::string &input : inputs) {
        struct stat info;
        if (!input.empty() && stat(input.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            Walk(input, files);
        else
            files.push_back(input);
    }
    return files;
}
