// A byte buffer for one file or record: allocated without zeroing, since it
// is filled at once, and released before the next one.
#pragma once

#include "LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;
    ~ByteBuffer() { Release(); }

    // False when the memory cannot be had; the buffer is then empty.
    bool Allocate(size_t size)
    {
        Release();
        large_ = size >= kLargeMemory;
        bytes_ = static_cast<uint8_t *>(large_ ? AllocateLarge(size) : std::malloc(size ? size : 1));
        return bytes_ != nullptr;
    }

    void Release()
    {
        if (large_)
            ReleaseLarge(bytes_);
        else
            std::free(bytes_);
        bytes_ = nullptr;
        large_ = false;
    }

    uint8_t *Data() const { return bytes_; }

private:
    uint8_t *bytes_ = nullptr;
    bool large_ = false;
};
