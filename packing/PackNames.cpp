#include "PackNames.h"

#include "NameRules.h"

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
    return NameRules::ThisSystem().NamePart(path);
}

std::string FolderPart(const std::string &path)
{
    return NameRules::ThisSystem().FolderPart(path);
}

std::string PackedName(const std::string &path)
{
    return NameRules::ThisSystem().PackedName(path);
}

std::string SafeStoredName(const std::string &stored)
{
    return NameRules::ThisSystem().SafeStoredName(stored);
}

bool NameHasBackslash(const std::string &path)
{
    return NameRules::ThisSystem().NameHasBackslash(path);
}

std::string PathInFolder(const std::string &folder, const std::string &name)
{
    return NameRules::ThisSystem().PathInFolder(folder, name);
}

std::string OutputPath(const std::string &packed_path, const std::string &name)
{
    return FolderPart(packed_path) + name;
}
