/*
 * Duplicates standard output to a descriptor of its own, so that the copy can be closed while
 * standard output stays open.
 */
#include "StandardOutputCopy.h"

#include <fcntl.h>
#include <unistd.h>

FileHandle OpenStandardOutputCopy()
{
    return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

bool WriteStandardOutputCopy(FileAccess &beneath, FileHandle copy, const void *buffer, size_t size)
{
    return beneath.Write(copy, buffer, size);
}

bool CloseStandardOutputCopy(FileAccess &beneath, FileHandle copy)
{
    return beneath.Close(copy);
}
