#include "PackNames.h"

#include <cstring>

void FillNameField(char (&field)[256], const std::string &name)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), name.size() < sizeof field ? name.size() : sizeof field);
}

std::string ReadNameField(const char (&field)[256])
{
    const void *nul = std::memchr(field, '\0', sizeof field);
    size_t length = nul ? static_cast<const char *>(nul) - field : sizeof field;
    return std::string(field, length);
}

std::string NamePart(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PackedName(const std::string &path)
{
    size_t name_start = path.rfind('/');
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < name_start)
        return path + ".LZS";
    return path.substr(0, dot) + ".LZS";
}

std::string SafeStoredName(const std::string &stored)
{
    size_t cut = stored.find_last_of("/\\");
    std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    if (name == "." || name == "..")
        return std::string();
    return name;
}

bool NameHasBackslash(const std::string &path)
{
    return NamePart(path).find('\\') != std::string::npos;
}

std::string OutputPath(const std::string &packed_path, const std::string &name)
{
    return FolderPart(packed_path) + name;
}

std::string PathInFolder(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}
