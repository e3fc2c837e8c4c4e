#include "PendingOutput.h"

#include <cerrno>

bool PendingOutput::Create(const std::string &target)
{
    Abandon();
    map_whole_ = true;
    target_stood_ = false;
    output_size_ = 0;
    file_ = files_.CreateBeside(target, temp_path_);
    target_ = target;
    sources_ = OutputSources();
    return IsOpen();
}

uint8_t *PendingOutput::Map(size_t size)
{
    if (!IsOpen() || map_ != nullptr)
        return nullptr;
    map_ = files_.MapForWriting(file_, size);
    map_size_ = map_ != nullptr ? size : 0;
    output_size_ += map_size_;
    return map_;
}

bool PendingOutput::Unmap()
{
    if (map_ != nullptr)
        map_whole_ = files_.Unmap(map_, map_size_) && map_whole_;
    map_ = nullptr;
    map_size_ = 0;
    return map_whole_;
}

bool PendingOutput::Write(const void *data, size_t size)
{
    if (!IsOpen())
        return false;
    output_size_ += size;
    if (size < kLargeWrite)
        return files_.Write(file_, data, size);
    bool written = false;
    RunResponsively(keep_responsive_, [&] { written = files_.Write(file_, data, size); });
    return written;
}

bool PendingOutput::Truncate(int64_t size)
{
    if (!IsOpen() || !files_.Truncate(file_, size))
        return false;
    output_size_ = static_cast<size_t>(size);
    return true;
}

// Another process of the user's may cut the file meanwhile: under a map,
// with its last page kept, no write into the map fails, and only the size
// shows it.
bool PendingOutput::HoldsWhatWasWritten()
{
    int64_t size = 0;
    return files_.Size(file_, size) && size == static_cast<int64_t>(output_size_);
}

bool PendingOutput::Finish(bool replacing)
{
    target_stood_ = false;
    if (!IsOpen())
        return false;
    bool ready = false;
    bool closed = false;
    // The reason of the step that failed, for the caller's errno: 0 where
    // no call failed (a file cut short under its map).
    int error = 0;
    auto finish = [&] {
        errno = 0;
        ready = Unmap() && HoldsWhatWasWritten() && files_.PrepareReplace(file_, target_, sources_);
        if (!ready)
            error = errno;
        closed = files_.Close(file_);
        if (ready && !closed)
            error = errno;
    };
    if (output_size_ < kLargeWrite)
        finish();
    else
        RunResponsively(keep_responsive_, finish);
    file_ = kNoFile;
    if (ready && closed) {
        if (replacing ? files_.Replace(temp_path_, target_) : files_.PlaceNew(temp_path_, target_))
            return true;
        error = errno;
    }
    target_stood_ = ready && closed && !replacing && files_.Exists(target_);
    files_.Remove(temp_path_);
    errno = error;
    return false;
}

void PendingOutput::Abandon()
{
    if (!IsOpen())
        return;
    Unmap();
    files_.Close(file_);
    file_ = kNoFile;
    files_.Remove(temp_path_);
}
