// A byte buffer for one file or record: allocated without zeroing, since it
// is filled at once, and released before the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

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
        if (size < kHugePage) {
            bytes_ = static_cast<uint8_t *>(std::malloc(size ? size : 1));
            return bytes_ != nullptr;
        }
        // A whole file is written into fresh memory once; in huge pages that
        // takes a fraction of the page faults.
        size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        bytes_ = static_cast<uint8_t *>(std::aligned_alloc(kHugePage, rounded));
        if (bytes_ != nullptr)
            madvise(bytes_, rounded, MADV_HUGEPAGE);
        return bytes_ != nullptr;
    }

    void Release()
    {
        std::free(bytes_);
        bytes_ = nullptr;
    }

    uint8_t *Data() const { return bytes_; }

private:
    static constexpr size_t kHugePage = size_t{2} << 20;

    uint8_t *bytes_ = nullptr;
};
