// FileAccess over Win32 file handles, with the wide-character calls and
// full "\\?\" paths (SystemPath.h).
//
// Files are reached by their full paths, checked against the held folder's
// identity, not relative to a folder's handle: a held folder's handle is
// opened without FILE_SHARE_DELETE, so that the folder cannot be renamed or
// removed while it is held, and Windows refuses to rename a folder above
// one with open handles in it; the held folder's path therefore names that
// folder for as long as it is held. Each call still checks that the path
// names the folder held (or expected, ExpectFolder) before it opens, makes
// or renames anything there, and refuses it otherwise: where the folder was
// moved after all, nothing lands in another one.
//
// The engine's FileHandle is a small integer: the handles are kept in a
// table behind it, each with the position that Read, Write and Skip move.
// Every transfer gives its offset (OVERLAPPED), so that ReadAt on several
// threads leaves that position alone, as pread() does.
#include "ExpectedFacts.h"
#include "FileAccess.h"
#include "InterruptCleanup.h"
#include "MapGuard.h"
#include "TemporaryName.h"
#include "win32/ErrorNumber.h"
#include "win32/SystemPath.h"
#include "win32/TemporaryNotes.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include <windows.h>

namespace {

// ReadFile and WriteFile move a DWORD's worth at most; a gigabyte at a time.
constexpr size_t kMaxTransfer = size_t{1} << 30;

struct FolderAndName {
    std::string folder;
    std::string name;
    char separator = '/';
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

FolderAndName Split(const std::string &path)
{
    size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos)
        return {".", path};
    return {separator == 0 ? path.substr(0, 1) : path.substr(0, separator), path.substr(separator + 1),
            path[separator]};
}

// The name under which a folder is held: without the separators at its
// end, and "." for the folder of a path without one.
std::string FolderKey(const std::string &folder)
{
    if (folder.empty())
        return ".";
    size_t last = folder.size();
    while (last > 1 && IsSeparator(folder[last - 1]))
        last--;
    return folder.substr(0, last);
}

FileFacts FactsOfInformation(const BY_HANDLE_FILE_INFORMATION &info)
{
    FileFacts facts;
    facts.device = info.dwVolumeSerialNumber;
    facts.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    // The read-only attribute as the bits of a file that no one may write.
    facts.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return facts;
}

bool InformationOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info)
{
    return GetFileInformationByHandle(handle, &info) || FailWithLastError();
}

// Opens the folder at a full system path. Without FILE_SHARE_DELETE no one
// may rename or remove it while the handle is open; FILE_FLAG_BACKUP_SEMANTICS
// is what opens a folder at all.
HANDLE OpenFolder(const std::wstring &folder)
{
    return CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Whether an output may take the place of the entry at this path: not a
// folder, and a file there one that the user may write. A reparse point
// (a symbolic link) is replaced itself, so what it points to does not
// matter.
bool MayTakeThePlaceOf(const std::wstring &path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        errno = ErrorNumberOf(error);
        return error == ERROR_FILE_NOT_FOUND;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        errno = EISDIR;
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        errno = EACCES;
        return false;
    }
    // A file whose access rules keep the user from writing it.
    HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A file another program has open without sharing it may be written
        // once it is closed; the rename tells.
        if (error == ERROR_SHARING_VIOLATION)
            return true;
        errno = ErrorNumberOf(error);
        return false;
    }
    CloseHandle(probe);
    return true;
}

// A file made by CreateBeside until it is renamed or removed.
struct Temporary {
    FileHandle file = kNoFile;
    std::wstring system_path;
    bool replaces = false;  // something stood at the target when it was made
    int note = -1;
};

// One open file of the table behind FileHandle.
struct OpenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    int64_t position = 0;
};

class Win32FileAccess final : public FileAccess {
public:
    bool HoldFolder(const std::string &folder) override
    {
        const std::string key = FolderKey(folder);
        std::lock_guard<std::mutex> hold(lock_);
        Held &held = held_[key];
        if (held.count++ == 0) {
            held.handle = OpenExpectedFolder(key, expected_.Folder(key));
            held.error = errno;
            BY_HANDLE_FILE_INFORMATION info;
            if (held.handle != INVALID_HANDLE_VALUE && InformationOf(held.handle, info))
                held.facts = FactsOfInformation(info);
        }
        return held.handle != INVALID_HANDLE_VALUE;
    }

    void ExpectFolder(const std::string &folder, const FileFacts &facts) override
    {
        expected_.ExpectFolder(FolderKey(folder), facts);
    }

    void ReleaseFolder(const std::string &folder) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = held_.find(FolderKey(folder));
        if (found == held_.end() || --found->second.count > 0)
            return;
        if (found->second.handle != INVALID_HANDLE_VALUE)
            CloseHandle(found->second.handle);
        held_.erase(found);
    }

    void ExpectFile(const std::string &path, const FileFacts &facts) override { expected_.ExpectFile(path, facts); }

    FileHandle OpenExisting(const std::string &path) override
    {
        const std::optional<FileFacts> expected = expected_.File(path);
        std::wstring system;
        if (!FolderMayBeReached(Split(path).folder) || !SystemPath(path, system))
            return kNoFile;
        // Others may go on reading, writing and renaming it, as on Linux.
        // An expected file is opened itself, a reparse point never followed.
        HANDLE handle = CreateFileW(system.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, expected ? FILE_FLAG_OPEN_REPARSE_POINT : 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            FailWithLastError();
            return kNoFile;
        }
        BY_HANDLE_FILE_INFORMATION info;
        int error = 0;
        if (!InformationOf(handle, info))
            error = errno;
        else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            error = EISDIR;
        else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && expected)
            error = ELOOP;
        else if (GetFileType(handle) != FILE_TYPE_DISK)
            error = EINVAL;
        else if (expected && !FactsOfInformation(info).SameFile(*expected))
            error = ENOENT;  // the file the batch found is gone from there
        else
            return Keep(handle);
        CloseHandle(handle);
        errno = error;
        return kNoFile;
    }

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        FolderAndName parts = Split(target);
        std::wstring system_target;
        if (!FolderMayBeReached(parts.folder) || !SystemPath(target, system_target))
            return kNoFile;
        if (parts.name.empty()) {
            errno = EINVAL;
            return kNoFile;
        }
        if (!MayTakeThePlaceOf(system_target))
            return kNoFile;
        const bool replaces = GetFileAttributesW(system_target.c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::wstring system_folder = system_target.substr(0, system_target.find_last_of(L'\\') + 1);
        int error = 0;
        for (int attempt = 0; attempt < 16; attempt++) {
            std::string name = NewTemporaryName(static_cast<pid_t>(GetCurrentProcessId()));
            std::wstring wide_name(name.begin(), name.end());
            // Noted before it is made, so that no interruption can come
            // between its making and its note.
            Temporary made{kNoFile, system_folder + wide_name, replaces};
            made.note = NoteTemporary(made.system_path);
            // With the default security, the file takes the access rules
            // that its folder hands down to new files. FILE_SHARE_DELETE lets
            // an interruption delete it while a job's thread writes it.
            HANDLE handle = CreateFileW(made.system_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                made.file = Keep(handle);
                if (made.file == kNoFile) {
                    DeleteFileW(made.system_path.c_str());
                    ForgetTemporary(made.note);
                    return kNoFile;
                }
                temp_path = FolderOf(target, parts) + name;
                std::lock_guard<std::mutex> hold(lock_);
                temporaries_[temp_path] = made;
                return made.file;
            }
            DWORD system_error = GetLastError();
            error = ErrorNumberOf(system_error);
            ForgetTemporary(made.note);
            if (system_error != ERROR_FILE_EXISTS && system_error != ERROR_ALREADY_EXISTS)
                break;
        }
        errno = error;
        return kNoFile;
    }

    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr)
            return -1;
        DWORD got = 0;
        if (!ReadOnce(open->handle, buffer, size, open->position, got))
            return -1;
        open->position += got;
        return got;
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr)
            return false;
        const auto *at = static_cast<const char *>(buffer);
        while (size > 0) {
            OVERLAPPED where = At(open->position);
            DWORD put = 0;
            if (!WriteFile(open->handle, at, static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer), &put,
                           &where))
                return FailWithLastError();
            if (put == 0) {
                errno = ENOSPC;
                return false;
            }
            at += put;
            size -= put;
            open->position += put;
        }
        return true;
    }

    bool Size(FileHandle file, int64_t &size) override
    {
        OpenFile *open = Find(file);
        LARGE_INTEGER length;
        if (open == nullptr || !GetFileSizeEx(open->handle, &length))
            return open != nullptr && FailWithLastError();
        size = length.QuadPart;
        return true;
    }

    bool Skip(FileHandle file, int64_t size) override
    {
        OpenFile *open = Find(file);
        int64_t length = 0;
        if (size < 0 || open == nullptr || !Size(file, length) || length - open->position < size)
            return false;
        open->position += size;
        return true;
    }

    bool Facts(FileHandle file, FileFacts &facts) override
    {
        OpenFile *open = Find(file);
        BY_HANDLE_FILE_INFORMATION info;
        if (open == nullptr || !InformationOf(open->handle, info))
            return false;
        facts = FactsOfInformation(info);
        return true;
    }

    bool FactsAt(const std::string &path, bool follow_links, FileFacts &facts) override
    {
        std::wstring system;
        if (!FolderMayBeReached(Split(path).folder) || !SystemPath(path, system))
            return false;
        while (system.size() > 7 && system.back() == L'\\')
            system.pop_back();
        HANDLE handle = CreateFileW(system.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                                    nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return FailWithLastError();
        BY_HANDLE_FILE_INFORMATION info;
        bool found = InformationOf(handle, info);
        CloseHandle(handle);
        if (found)
            facts = FactsOfInformation(info);
        return found;
    }

    bool Truncate(FileHandle file, int64_t size) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr || !SetLength(open->handle, size))
            return false;
        open->position = size;
        return true;
    }

    // A new output takes its folder's inherited access rules, given when it
    // was made; no rule of its sources is copied to it (README.md, Windows).
    // What replaces a file is flushed to disk first, so that a power cut
    // cannot leave an empty file in the old one's place.
    bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) override
    {
        (void)target;
        (void)sources;
        bool replaces = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (const auto &[path, temporary] : temporaries_)
                if (temporary.file == file)
                    replaces = temporary.replaces;
        }
        OpenFile *open = Find(file);
        if (open == nullptr)
            return false;
        return !replaces || FlushFileBuffers(open->handle) || FailWithLastError();
    }

    bool Close(FileHandle file) override
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (auto &[path, temporary] : temporaries_)
                if (temporary.file == file)
                    temporary.file = kNoFile;
        }
        HANDLE handle = Forget(file);
        return handle != INVALID_HANDLE_VALUE && (CloseHandle(handle) || FailWithLastError());
    }

    bool Replace(const std::string &from, const std::string &to) override { return Move(from, to, true); }

    bool PlaceNew(const std::string &from, const std::string &to) override { return Move(from, to, false); }

    void Remove(const std::string &path) override
    {
        Temporary temporary;
        if (FindTemporary(path, temporary, true)) {
            DeleteFileW(temporary.system_path.c_str());
            ForgetTemporary(temporary.note);
            return;
        }
        std::wstring system;
        if (SystemPath(path, system))
            DeleteFileW(system.c_str());
    }

    bool ReadsAtOffsets() const override { return true; }

    bool ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr)
            return false;
        auto *at = static_cast<char *>(buffer);
        while (size > 0) {
            DWORD got = 0;
            if (!ReadOnce(open->handle, at, size, offset, got))
                return false;
            if (got == 0) {
                errno = 0;  // fewer bytes than asked for
                return false;
            }
            at += got;
            offset += got;
            size -= got;
        }
        return true;
    }

    // Setting the file's length gives it its clusters on NTFS, so that no
    // page of the map is left without a place on the disk. While the view
    // is there, no one can cut the file short (ERROR_USER_MAPPED_FILE).
    uint8_t *MapForWriting(FileHandle file, size_t size) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr || size == 0 || !SetLength(open->handle, static_cast<int64_t>(size))) {
            Truncate(file, 0);
            return nullptr;
        }
        void *map = GuardedMap(open->handle, size, PAGE_READWRITE, FILE_MAP_WRITE);
        if (map == nullptr)
            Truncate(file, 0);
        return static_cast<uint8_t *>(map);
    }

    bool Unmap(uint8_t *map, size_t size) override { return EndGuardedMap(map, size); }

    const uint8_t *MapForReading(FileHandle file, size_t size) override
    {
        OpenFile *open = Find(file);
        if (open == nullptr || size == 0)
            return nullptr;
        return static_cast<const uint8_t *>(GuardedMap(open->handle, size, PAGE_READONLY, FILE_MAP_READ));
    }

    bool UnmapRead(const uint8_t *map, size_t size) override
    {
        return EndGuardedMap(const_cast<uint8_t *>(map), size);
    }

private:
    static OVERLAPPED At(int64_t offset)
    {
        OVERLAPPED where = {};
        where.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
        where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
        return where;
    }

    // One ReadFile at offset; the end of the file is 0 bytes read.
    static bool ReadOnce(HANDLE handle, void *buffer, size_t size, int64_t offset, DWORD &got)
    {
        OVERLAPPED where = At(offset);
        got = 0;
        if (ReadFile(handle, buffer, static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer), &got, &where))
            return true;
        if (GetLastError() == ERROR_HANDLE_EOF)
            return true;
        return FailWithLastError();
    }

    static bool SetLength(HANDLE handle, int64_t size)
    {
        FILE_END_OF_FILE_INFO end = {};
        end.EndOfFile.QuadPart = size;
        return SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) || FailWithLastError();
    }

    // The folder part of target as it was given, with its separator.
    static std::string FolderOf(const std::string &target, const FolderAndName &parts)
    {
        return target.substr(0, target.size() - parts.name.size());
    }

    FileHandle Keep(HANDLE handle)
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < files_.size(); i++) {
            if (files_[i].handle == INVALID_HANDLE_VALUE) {
                files_[i] = OpenFile{handle, 0};
                return static_cast<FileHandle>(i);
            }
        }
        if (files_.size() >= 0x7fffffff) {
            CloseHandle(handle);
            errno = EMFILE;
            return kNoFile;
        }
        files_.push_back(OpenFile{handle, 0});
        return static_cast<FileHandle>(files_.size() - 1);
    }

    // The table's entry; a deque's elements stay where they are as it grows.
    OpenFile *Find(FileHandle file)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (file < 0 || static_cast<size_t>(file) >= files_.size() ||
            files_[static_cast<size_t>(file)].handle == INVALID_HANDLE_VALUE) {
            errno = EBADF;
            return nullptr;
        }
        return &files_[static_cast<size_t>(file)];
    }

    HANDLE Forget(FileHandle file)
    {
        OpenFile *open = Find(file);
        if (open == nullptr)
            return INVALID_HANDLE_VALUE;
        std::lock_guard<std::mutex> hold(lock_);
        HANDLE handle = open->handle;
        open->handle = INVALID_HANDLE_VALUE;
        return handle;
    }

    // A view of the file's first size bytes, with a guard against pages
    // lost under it; nullptr when either cannot be had.
    void *GuardedMap(HANDLE file, size_t size, DWORD protection, DWORD access)
    {
        const uint64_t length = size;
        HANDLE mapping = CreateFileMappingW(file, nullptr, protection, static_cast<DWORD>(length >> 32),
                                            static_cast<DWORD>(length), nullptr);
        if (mapping == nullptr)
            return nullptr;
        void *map = MapViewOfFile(mapping, access, 0, 0, size);
        int guard = map == nullptr ? -1 : GuardMap(map, size);
        if (guard < 0) {
            if (map != nullptr)
                UnmapViewOfFile(map);
            CloseHandle(mapping);
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(lock_);
        maps_[map] = MapOfFile{guard, mapping};
        return map;
    }

    bool EndGuardedMap(void *map, size_t size)
    {
        (void)size;
        MapOfFile found_map;
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = maps_.find(map);
            if (found == maps_.end())
                return false;
            found_map = found->second;
            maps_.erase(found);
        }
        bool whole = EndGuard(found_map.guard);
        // A view that lost a page was put back as plain memory (MapGuard.h).
        bool unmapped = whole ? UnmapViewOfFile(map) != 0 : VirtualFree(map, 0, MEM_RELEASE) != 0;
        CloseHandle(found_map.mapping);
        return unmapped && whole;
    }

    // False, with errno at the reason, when the folder is held but could not
    // be opened, or when its path names another folder than the one held or
    // expected: what is opened or made by that path then would land in
    // another folder. Windows does not let a held folder be renamed, but a
    // layer that emulates it may (Wine does).
    bool FolderMayBeReached(const std::string &folder)
    {
        const std::string key = FolderKey(folder);
        std::optional<FileFacts> expected;
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = held_.find(key);
            if (found != held_.end()) {
                errno = found->second.error;
                if (found->second.handle == INVALID_HANDLE_VALUE)
                    return false;
                expected = found->second.facts;
            } else {
                expected = expected_.Folder(key);
            }
        }
        if (!expected)
            return true;
        HANDLE handle = OpenExpectedFolder(key, expected);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(handle);
        return true;
    }

    // Opens the folder, and refuses another that stands where an expected
    // one was.
    static HANDLE OpenExpectedFolder(const std::string &key, const std::optional<FileFacts> &expected)
    {
        std::wstring system;
        if (!SystemPath(key, system))
            return INVALID_HANDLE_VALUE;
        HANDLE handle = OpenFolder(system);
        if (handle == INVALID_HANDLE_VALUE) {
            FailWithLastError();
            return handle;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!InformationOf(handle, info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (errno == 0 || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                errno = ENOTDIR;
            CloseHandle(handle);
            return INVALID_HANDLE_VALUE;
        }
        if (!expected || FactsOfInformation(info).SameFile(*expected))
            return handle;
        CloseHandle(handle);
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }

    // Puts the file at from in the place of to. MoveFileExW without
    // MOVEFILE_REPLACE_EXISTING refuses a name that stands, however late it
    // came. No commit rests on FILE_FLAG_DELETE_ON_CLOSE: under Wine a file
    // marked so and then marked to keep was deleted all the same.
    bool Move(const std::string &from, const std::string &to, bool replacing)
    {
        std::wstring system_from;
        std::wstring system_to;
        Temporary temporary;
        bool ours = FindTemporary(from, temporary);
        if (ours)
            system_from = temporary.system_path;
        else if (!SystemPath(from, system_from))
            return false;
        if (!FolderMayBeReached(Split(to).folder) || !SystemPath(to, system_to))
            return false;
        // An output always lies beside its target. One that cannot be put
        // there stays noted until it is removed.
        if (ours && !InOneFolder(system_from, system_to)) {
            errno = EXDEV;
            return false;
        }
        DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
        if (!(replacing && ReplaceWithPosixSemantics(system_from, system_to)) &&
            !MoveFileExW(system_from.c_str(), system_to.c_str(), flags))
            return FailWithLastError();
        if (ours && FindTemporary(from, temporary, true))
            ForgetTemporary(temporary.note);
        return true;
    }

    // Windows refuses to rename over a file that is open, as a packed file
    // being read is when one of its records replaces it, unless the rename
    // has POSIX semantics (FileRenameInfoEx, Windows 10 1709 and later):
    // the name then goes to the new file at once, and the open handle keeps
    // the old one. False where the system has no such rename (Wine 8 has
    // not); MoveFileExW then tries.
    static bool ReplaceWithPosixSemantics(const std::wstring &from, const std::wstring &to)
    {
        constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx
        constexpr DWORD kReplaceIfExists = 0x1;                                   // FILE_RENAME_FLAG_*
        constexpr DWORD kPosixSemantics = 0x2;
        HANDLE handle = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const size_t name_bytes = to.size() * sizeof(wchar_t);
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
        auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
        const DWORD flags = kReplaceIfExists | kPosixSemantics;
        std::memcpy(info, &flags, sizeof flags);  // the Flags of the union that starts the record
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(name_bytes);
        std::memcpy(info->FileName, to.data(), name_bytes);
        bool renamed =
            SetFileInformationByHandle(handle, kRenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
        CloseHandle(handle);
        return renamed;
    }

    static bool InOneFolder(const std::wstring &one, const std::wstring &other)
    {
        size_t end = one.find_last_of(L'\\');
        return end == other.find_last_of(L'\\') && one.compare(0, end, other, 0, end) == 0;
    }

    // The temporary made under path, taken off the list when take is set.
    bool FindTemporary(const std::string &path, Temporary &temporary, bool take = false)
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = temporaries_.find(path);
        if (found == temporaries_.end())
            return false;
        temporary = found->second;
        if (take)
            temporaries_.erase(found);
        return true;
    }

    // A folder held open, and how many holds are left to release.
    struct Held {
        HANDLE handle = INVALID_HANDLE_VALUE;
        FileFacts facts;  // of the folder held
        int error = 0;    // why it could not be opened
        int count = 0;
    };

    struct MapOfFile {
        int guard = -1;
        HANDLE mapping = nullptr;
    };

    std::mutex lock_;
    std::deque<OpenFile> files_;
    std::map<void *, MapOfFile> maps_;
    std::map<std::string, Temporary> temporaries_;
    std::map<std::string, Held> held_;
    ExpectedFacts expected_;
};

}  // namespace

FileAccess &SystemFileAccess()
{
    static Win32FileAccess files;
    return files;
}
