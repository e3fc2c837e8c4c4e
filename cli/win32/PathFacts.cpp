/*
 * Answers questions about a path by opening it and asking the handle, and folds names for
 * comparison. Both lookups go through one opener, which shares reading, writing and deleting so as
 * not to shut out other users of the file, and each closes its handle before it returns.
 */
#include "PathFacts.h"

#include "win32/SystemPath.h"

#include <windows.h>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenToLookAt(const std::string &path, DWORD access, bool follow_links)
{
    // Backup semantics lets CreateFileW open a folder too; the reparse flag opens a link itself
    // instead of its target.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    std::wstring system;
    if (!SystemPath(path, system))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(system.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

}  // namespace

// A file is known by its volume's serial number and its index there.
bool FactsOfPath(const std::string &path, bool follow_links, PathFacts &facts)
{
    HANDLE file = OpenToLookAt(path, FILE_READ_ATTRIBUTES, follow_links);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool looked = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!looked)
        return false;
    // A reparse point opened as itself is not regular; when links are followed that bit is not
    // looked at.
    facts.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                    (follow_links || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0);
    // The high half counts units of 4 GiB: high 1 and low 5 give 4294967301.
    facts.size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    facts.identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                     std::to_string(info.nFileIndexLow);
    return true;
}

bool ReadableByThisProcess(const std::string &path)
{
    HANDLE file = OpenToLookAt(path, GENERIC_READ, true);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Windows folders tell names apart without regard to case.
std::string NameKey(const std::string &name)
{
    std::wstring wide;
    if (!WideOf(name, wide) || wide.empty())
        return name;
    std::wstring upper(wide.size(), L'\0');
    // A failed mapping gives 0, and the name then serves as its own key.
    int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                               upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    upper.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return length > 0 ? Utf8Of(upper) : name;
}
