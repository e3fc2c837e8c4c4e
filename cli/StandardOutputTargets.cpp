/*
 * Routes each call on a handle by whether written_ holds it: CreateBeside enters a copy of
 * standard output there, Write adds to its byte count, Size answers from that count and Close
 * takes it out. Handles not in the map go to the file access beneath.
 */
#include "StandardOutputTargets.h"

#include "StandardOutputCopy.h"

#include <cerrno>

bool StandardOutputTargets::FactsAt(const std::string &, bool, FileFacts &)
{
    errno = ENOENT;
    return false;
}

FileHandle StandardOutputTargets::CreateBeside(const std::string &target, std::string &temp_path)
{
    temp_path = target;
    const FileHandle file = OpenStandardOutputCopy();
    // Entered at zero, so that an output that is never written to still has a size and is closed
    // as a copy.
    if (file != kNoFile)
        written_[file] = 0;
    return file;
}

bool StandardOutputTargets::Write(FileHandle file, const void *buffer, size_t size)
{
    auto output = written_.find(file);
    if (output == written_.end())
        return ForwardingFileAccess::Write(file, buffer, size);
    if (!WriteStandardOutputCopy(Beneath(), file, buffer, size))
        return false;
    output->second += static_cast<int64_t>(size);
    return true;
}

bool StandardOutputTargets::Size(FileHandle file, int64_t &size)
{
    auto output = written_.find(file);
    if (output == written_.end())
        return ForwardingFileAccess::Size(file, size);
    size = output->second;
    return true;
}

bool StandardOutputTargets::Close(FileHandle file)
{
    // Forgotten before it is closed, so the entry is gone even when the close fails.
    if (written_.erase(file) == 0)
        return ForwardingFileAccess::Close(file);
    return CloseStandardOutputCopy(Beneath(), file);
}

bool StandardOutputTargets::Truncate(FileHandle, int64_t)
{
    errno = EINVAL;
    return false;
}
