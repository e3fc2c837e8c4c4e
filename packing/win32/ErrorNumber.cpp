/*
 * Translates Win32 error codes into errno numbers through one switch, so that callers can fail
 * with a single return statement and code above them reads errno alone.
 */
#include "win32/ErrorNumber.h"

#include <cerrno>

int ErrorNumberOf(DWORD error)
{
    switch (error) {
    // Reaching the end of a file counts as no error: errno becomes 0, as ReadAt sets it for a
    // short read.
    case ERROR_SUCCESS:
    case ERROR_HANDLE_EOF:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    // A file already deleted but still open somewhere keeps its name until the last handle closes;
    // it counts as gone.
    case ERROR_DELETE_PENDING:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
        return ENOMEM;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_CANT_ACCESS_FILE:
        return ELOOP;
    case ERROR_NOT_SUPPORTED:
        return ENOTSUP;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    // An unlisted code still gives a nonzero number, so a failure isn't mistaken for success.
    default:
        return EINVAL;
    }
}

bool FailWithLastError()
{
    // Call this straight after the failed call, before a CloseHandle or other cleanup can
    // overwrite the thread's last error.
    errno = ErrorNumberOf(GetLastError());
    return false;
}
