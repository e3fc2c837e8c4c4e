/*
 * Turns the last Win32 error into errno; call it before another system call can replace that
 * error.
 */
#include "win32/SystemError.h"

#include "win32/ErrorNumber.h"

#include <cerrno>
#include <windows.h>

bool IsPipeGone(unsigned long error)
{
    return error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_BROKEN_PIPE;
}

void SetErrnoFromLastError()
{
    const DWORD error = GetLastError();
    errno = IsPipeGone(error) ? EPIPE : ErrorNumberOf(error);
}
