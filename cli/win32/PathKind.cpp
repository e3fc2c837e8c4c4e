#include "PathKind.h"

#include "win32/SystemPath.h"

#include <windows.h>

bool IsFolder(const std::string &path)
{
    std::wstring system;
    if (!SystemPath(path, system))
        return false;
    DWORD attributes = GetFileAttributesW(system.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Named pipes are the streams that Windows names by a path. Looking at
// one any closer would open it and take one of its instances.
bool NamesAStream(const std::string &path)
{
    if (path.size() < 9)
        return false;
    std::string prefix = path.substr(0, 9);
    for (char &c : prefix)
        c = c == '/' ? '\\' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return prefix == "\\\\.\\pipe\\";
}
