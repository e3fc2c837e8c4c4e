// The folder is held by a directory handle that lets others rename and
// delete it, as a descriptor does on Linux. Windows opens nothing relative
// to a handle: what is in the folder is reached by the path the handle has
// now, which follows the folder where it was renamed to.
#include "HandedFolder.h"

#include "win32/SystemPath.h"

#include <windows.h>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleOf(intptr_t folder)
{
    return reinterpret_cast<HANDLE>(folder);
}

// The volume's serial number and the file's index on it.
std::optional<std::string> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
           std::to_string(info.nFileIndexLow);
}

// Where the held folder is now, as a \\?\ path, with a "\" to put a name
// after.
std::wstring PathNow(intptr_t folder)
{
    if (folder == -1)
        return std::wstring();
    DWORD length = GetFinalPathNameByHandleW(HandleOf(folder), nullptr, 0, VOLUME_NAME_DOS);
    if (length == 0)
        return std::wstring();
    std::wstring path(length, L'\0');
    length = GetFinalPathNameByHandleW(HandleOf(folder), path.data(), length, VOLUME_NAME_DOS);
    if (length == 0 || length >= path.size())
        return std::wstring();
    path.resize(length);
    if (path.back() != L'\\')
        path += L'\\';
    return path;
}

// What stands under the name, itself and not what a link or junction
// leads to.
HANDLE OpenEntry(intptr_t folder, const std::string &name, DWORD access)
{
    std::wstring path = PathNow(folder), wide_name;
    if (path.empty() || !WideOf(name, wide_name))
        return INVALID_HANDLE_VALUE;
    path += wide_name;
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

HandedFolder::HandedFolder(const std::string &path) : folder_(-1)
{
    std::wstring system;
    if (SystemPath(path, system))
        folder_ = reinterpret_cast<intptr_t>(CreateFileW(system.c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr,
                                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

HandedFolder::~HandedFolder()
{
    if (folder_ != -1)
        CloseHandle(HandleOf(folder_));
}

HandedFolder::HandedFolder(HandedFolder &&other) noexcept : folder_(other.folder_)
{
    other.folder_ = -1;
}

bool HandedFolder::IsOpen() const
{
    return folder_ != -1;
}

std::optional<std::string> HandedFolder::Identity() const
{
    return folder_ == -1 ? std::nullopt : IdentityOfHandle(HandleOf(folder_));
}

std::optional<std::string> HandedFolder::IdentityOf(const std::string &name) const
{
    HANDLE entry = OpenEntry(folder_, name, FILE_READ_ATTRIBUTES);
    if (entry == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> identity = IdentityOfHandle(entry);
    CloseHandle(entry);
    return identity;
}

bool HandedFolder::ReadStart(const std::string &name, void *data, size_t size, int64_t &file_size) const
{
    HANDLE file = OpenEntry(folder_, name, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    DWORD got = 0;
    bool read = GetFileInformationByHandle(file, &info) &&
                (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
                ReadFile(file, data, static_cast<DWORD>(size), &got, nullptr) && got == size;
    file_size = read ? static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) : 0;
    CloseHandle(file);
    return read;
}

void HandedFolder::RemoveEntries(const std::function<bool(const std::string &name)> &matches) const
{
    const std::wstring path = PathNow(folder_);
    if (path.empty())
        return;
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((path + L"*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && matches(Utf8Of(name)))
            DeleteFileW((path + name).c_str());
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}
