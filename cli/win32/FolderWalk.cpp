// The walk of -r on Windows, through directory handles: each folder is
// opened as a handle and its entries read from that handle
// (GetFileInformationByHandleEx, FileIdBothDirectoryInfo), which gives each
// entry's attributes and file id with its name, so that nothing is looked
// up by path twice. A subfolder is opened by its path without following a
// reparse point (FILE_FLAG_OPEN_REPARSE_POINT), and entered only when it
// is still the folder its entry named: a folder, no reparse point, the
// same file id. Reparse points under a folder (symbolic links, junctions,
// mount points) are left out, as symbolic links are on Linux. Each folder
// being walked is held open without FILE_SHARE_DELETE, so that it cannot
// be renamed or removed meanwhile. Windows has no limit of open files that
// a deep tree would reach, so every folder on the way down stays open.
#include "FolderWalk.h"

#include "PackNames.h"
#include "win32/SystemPath.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <windows.h>

namespace {

constexpr DWORD kShareOfWalkedFolders = FILE_SHARE_READ | FILE_SHARE_WRITE;

struct Entry {
    std::string name;
    DWORD attributes = 0;
    uint64_t file_id = 0;
};

class FolderHandle {
public:
    explicit FolderHandle(HANDLE handle) : handle_(handle) {}
    FolderHandle(FolderHandle &&other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FolderHandle &operator=(FolderHandle &&) = delete;
    ~FolderHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The folder at path, reparse points followed or not.
FolderHandle OpenFolder(const std::string &path, bool follow_reparse_points)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_reparse_points ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    std::wstring system;
    if (!SystemPath(path, system))
        return FolderHandle(INVALID_HANDLE_VALUE);
    return FolderHandle(CreateFileW(system.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, kShareOfWalkedFolders,
                                    nullptr, OPEN_EXISTING, flags, nullptr));
}

bool InfoOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info)
{
    return GetFileInformationByHandle(handle, &info) != 0;
}

// What the engine's file access tells of a file: the volume's serial
// number and the file's index.
FileFacts FactsOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    FileFacts facts;
    facts.device = info.dwVolumeSerialNumber;
    facts.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return facts;
}

bool IsFolderEntry(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The entries of the folder open as handle, "." and ".." left out, in byte
// order of their UTF-8 names; false when it cannot be read to its end.
bool EntriesIn(HANDLE handle, std::vector<Entry> &entries)
{
    std::vector<uint64_t> buffer(8192);  // 64 KiB, aligned as the records are
    FILE_INFO_BY_HANDLE_CLASS which = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(handle, which, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
            if (GetLastError() != ERROR_NO_MORE_FILES)
                return false;
            break;
        }
        which = FileIdBothDirectoryInfo;
        auto record = reinterpret_cast<const unsigned char *>(buffer.data());
        for (;;) {
            auto info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(record);
            Entry entry;
            entry.name = Utf8Of(std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
            entry.attributes = info->FileAttributes;
            entry.file_id = static_cast<uint64_t>(info->FileId.QuadPart);
            if (entry.name != "." && entry.name != "..")
                entries.push_back(std::move(entry));
            if (info->NextEntryOffset == 0)
                break;
            record += info->NextEntryOffset;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return true;
}

bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

class TreeWalk {
public:
    explicit TreeWalk(WalkedInputs &found) : found_(found), files_(found.files) {}

    // Walks the folder open as handle, named path.
    void Walk(FolderHandle handle, const std::string &path)
    {
        Begin(std::move(handle), path);
        while (!stack_.empty()) {
            Folder &folder = stack_.back();
            if (folder.next == folder.entries.size())
                stack_.pop_back();
            else
                Visit(folder.entries[folder.next++]);
        }
    }

private:
    struct Folder {
        explicit Folder(FolderHandle h) : handle(std::move(h)) {}
        FolderHandle handle;
        std::string path;
        BY_HANDLE_FILE_INFORMATION self{};
        std::vector<Entry> entries;
        size_t next = 0;
        bool holds_a_file = false;
    };

    // Takes up the open folder; one that cannot be read is listed itself.
    void Begin(FolderHandle handle, const std::string &path)
    {
        Folder folder(std::move(handle));
        folder.path = path;
        if (!InfoOf(folder.handle.get(), folder.self) || !EntriesIn(folder.handle.get(), folder.entries)) {
            files_.push_back(path);
            folder.entries.clear();
        }
        stack_.push_back(std::move(folder));
    }

    void Visit(const Entry &entry)
    {
        Folder &folder = stack_.back();
        const std::string path = PathInFolder(folder.path, entry.name);
        if ((entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return;
        if (IsFolderEntry(entry.attributes)) {
            Enter(entry, path);
            return;
        }
        files_.push_back(path);
        FileFacts facts;
        facts.device = folder.self.dwVolumeSerialNumber;
        facts.inode = entry.file_id;
        found_.found_files.emplace_back(path, facts);
        if (!folder.holds_a_file) {
            folder.holds_a_file = true;
            found_.folders.emplace_back(folder.path, FactsOf(folder.self));
        }
    }

    // Enters the subfolder when it is still the one its entry named; one
    // that has gone or become something else since is passed by, one that
    // cannot be opened is listed.
    void Enter(const Entry &entry, const std::string &path)
    {
        FolderHandle child = OpenFolder(path, false);
        if (!child.IsOpen()) {
            if (!IsGone(GetLastError()))
                files_.push_back(path);
            return;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!InfoOf(child.get(), info)) {
            files_.push_back(path);
            return;
        }
        if (!IsFolderEntry(info.dwFileAttributes) || FactsOf(info).inode != entry.file_id)
            return;
        Begin(std::move(child), path);
    }

    WalkedInputs &found_;
    std::vector<std::string> &files_;
    std::vector<Folder> stack_;
};

}  // namespace

// A folder given on the command line is opened wherever it leads, a
// reparse point followed, as a symbolic link to a folder given on Linux is.
bool WalkFolder(const std::string &folder, WalkedInputs &found)
{
    FolderHandle handle = OpenFolder(folder, true);
    if (!handle.IsOpen())
        return false;
    TreeWalk(found).Walk(std::move(handle), folder);
    return true;
}
