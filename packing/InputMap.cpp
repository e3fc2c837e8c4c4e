#include "InputMap.h"

bool InputMap::Map(FileHandle file, size_t size, bool take_file)
{
    End();
    map_ = files_.MapForReading(file, size);
    if (map_ == nullptr)
        return false;
    file_ = file;
    size_ = size;
    owns_file_ = take_file;
    return true;
}

bool InputMap::End()
{
    if (map_ == nullptr)
        return false;
    int64_t size_now = -1;
    bool as_read = files_.Size(file_, size_now) && size_now >= static_cast<int64_t>(size_);
    bool whole = files_.UnmapRead(map_, size_);
    // Everything needed has been read; a failing close of an input loses nothing.
    if (owns_file_)
        files_.Close(file_);
    map_ = nullptr;
    file_ = kNoFile;
    size_ = 0;
    return as_read && whole;
}
