// The handles under which the outputs of "-c" write to standard output, one
// for each output. On Linux each is a duplicate of descriptor 1, which the
// file access beneath writes and closes like any file it opened; on
// Windows a handle of its own, from a range that the file access's small
// numbers never reach, written and closed here.
#pragma once

#include "FileAccess.h"

#include <cstddef>

// kNoFile, with errno set, when standard output cannot be had.
FileHandle OpenStandardOutputCopy();

// Exactly size bytes, or false with errno at the reason (EPIPE for a
// reader gone).
bool WriteStandardOutputCopy(FileAccess &beneath, FileHandle copy, const void *buffer, size_t size);

bool CloseStandardOutputCopy(FileAccess &beneath, FileHandle copy);
