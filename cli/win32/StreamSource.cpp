#include "StreamSource.h"

#include "win32/OwnHandles.h"
#include "win32/SystemError.h"
#include "win32/SystemPath.h"

#include <cerrno>
#include <new>
#include <windows.h>

namespace {

// Reads the handle to its end: a pipe's end is its writer closing it.
bool ReadToEnd(HANDLE input, std::string &bytes)
{
    char piece[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, piece, sizeof piece, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF)
                return true;
            SetErrnoFromLastError();
            return false;
        }
        if (got == 0)
            return true;
        try {
            bytes.append(piece, got);
        } catch (const std::bad_alloc &) {
            errno = ENOMEM;
            return false;
        }
    }
}

}  // namespace

// The stream is read and its handle closed at once; it is then known by a
// handle of this layer's own. Its facts tell it apart from every file (no
// volume has the serial number ~0) and grant what a pipe grants on Linux.
FileHandle ReadStreamToEnd(const std::string &path, bool standard_input, std::string &bytes, FileFacts &facts)
{
    // A pipe's name is the system's as it is: no folder's path to make whole.
    std::wstring name;
    if (!standard_input && !WideOf(path, name))
        return kNoFile;
    HANDLE input = standard_input ? GetStdHandle(STD_INPUT_HANDLE)
                                  : CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        if (input == nullptr)
            errno = EBADF;
        else
            SetErrnoFromLastError();
        return kNoFile;
    }
    bool read = ReadToEnd(input, bytes);
    int error = errno;
    if (!standard_input)
        CloseHandle(input);
    if (!read) {
        errno = error;
        return kNoFile;
    }
    const FileHandle stream = NewOwnHandle();
    facts = FileFacts();
    facts.device = ~uint64_t(0);
    facts.inode = static_cast<uint64_t>(stream);
    facts.permissions = 0600;
    return stream;
}

bool CloseStream(FileHandle)
{
    return true;
}
