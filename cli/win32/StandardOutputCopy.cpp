/*
 * Passes bytes on to the process's standard output under a handle number that merely stands for
 * it. Opening checks that there is an output and flushes stdout; each write looks up the system's
 * handle anew and ignores the number, and closing leaves standard output open.
 */
#include "StandardOutputCopy.h"

#include "win32/OwnHandles.h"
#include "win32/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <windows.h>

namespace {

HANDLE StandardOutputHandle()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output == INVALID_HANDLE_VALUE ? nullptr : output;
}

}  // namespace

FileHandle OpenStandardOutputCopy()
{
    if (StandardOutputHandle() == nullptr) {
        errno = EBADF;
        return kNoFile;
    }
    // What the log wrote through the C library is out before the outputs.
    std::fflush(stdout);
    return NewOwnHandle();
}

bool WriteStandardOutputCopy(FileAccess &, FileHandle, const void *buffer, size_t size)
{
    HANDLE output = StandardOutputHandle();
    auto bytes = static_cast<const char *>(buffer);
    while (size > 0) {
        // At most 1 MiB a call, which also keeps the size within a DWORD.
        DWORD step = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(output, bytes, step, &written, nullptr)) {
            SetErrnoFromLastError();
            return false;
        }
        // Without this, a write that takes nothing would repeat forever.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool CloseStandardOutputCopy(FileAccess &, FileHandle)
{
    return true;
}
