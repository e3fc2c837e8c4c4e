/*
 * Builds an output under a temporary name beside its target, so that the target keeps its old
 * contents until Commit renames the finished file over it. Create comes first; without an open
 * file, Write, Truncate and Commit return false and Abandon does nothing.
 */
#include "PendingOutput.h"

bool PendingOutput::Create(const std::string &target)
{
    Abandon();
    file_ = files_.CreateBeside(target, temp_path_);
    target_ = target;
    source_permissions_ = 0777;
    return IsOpen();
}

bool PendingOutput::Write(const void *data, size_t size)
{
    return IsOpen() && files_.Write(file_, data, size);
}

bool PendingOutput::Truncate(int64_t size)
{
    return IsOpen() && files_.Truncate(file_, size);
}

bool PendingOutput::Commit()
{
    if (!IsOpen())
        return false;
    bool ready = files_.PrepareReplace(file_, target_, source_permissions_);
    // Closed even when the preparation failed, and a failed close stops the replacement too.
    bool closed = files_.Close(file_);
    file_ = kNoFile;
    if (ready && closed && files_.Replace(temp_path_, target_))
        return true;
    files_.Remove(temp_path_);
    return false;
}

void PendingOutput::Abandon()
{
    if (!IsOpen())
        return;
    files_.Close(file_);
    file_ = kNoFile;
    files_.Remove(temp_path_);
}
