// What a codec stream can declare: its first four bytes give the unpacked
// size, and a group of one flag byte and eight 2-byte matches (17 bytes)
// yields at most 144 bytes, so a short stream cannot honestly declare a huge
// size. Checked before the output buffer is allocated.
#pragma once

#include <cstdint>

constexpr uint32_t kStreamPrefixSize = 4;

// The codec's sizes are 32-bit: the largest input whose encoded bound
// (input + 4) still fits one. A larger input is refused before it is read.
constexpr int64_t kLargestInput = INT32_MAX - 4;

// The most bytes a stream of stream_size bytes, prefix included, can expand to.
constexpr uint64_t MaxExpansion(uint32_t stream_size)
{
    if (stream_size < kStreamPrefixSize)
        return 0;
    uint64_t groups = (static_cast<uint64_t>(stream_size - kStreamPrefixSize) + 16) / 17;
    return groups * 144;
}

// The unpacked size the stream declares in its first four bytes.
inline uint32_t DeclaredSize(const uint8_t *stream)
{
    return static_cast<uint32_t>(stream[0]) | static_cast<uint32_t>(stream[1]) << 8 |
           static_cast<uint32_t>(stream[2]) << 16 | static_cast<uint32_t>(stream[3]) << 24;
}

// True when the stream is long enough to hold its prefix and could expand
// to the size it declares.
inline bool StreamIsPlausible(const uint8_t *stream, uint32_t stream_size)
{
    return stream_size >= kStreamPrefixSize && DeclaredSize(stream) <= MaxExpansion(stream_size);
}
