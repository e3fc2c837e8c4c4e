#include "RingDependence.h"

#include "StreamBounds.h"

namespace {

constexpr uint32_t kRingMask = 4095;
constexpr uint32_t kStartPosition = 4078;
// Once this much is out, positions 4078 to 4095 have all been written.
constexpr uint32_t kKeptPositions = 18;

// The decoder's walk over the stream's items without the bytes: c counts
// the output, and every fetched ring position is judged before it is taken.
class ItemWalk {
public:
    ItemWalk(const uint8_t *stream, size_t size) : stream_(stream), size_(size), declared_(DeclaredSize(stream))
    {
    }

    bool ReadsEarlierRing()
    {
        while (out_ < kKeptPositions) {
            flags_ >>= 1;
            if (!(flags_ & 0x100)) {
                if (at_ == size_)
                    return false;
                flags_ = stream_[at_++] | 0xFF00u;
            }
            if (flags_ & 1) {
                if (at_ == size_ || !Output())
                    return false;
                at_++;
                continue;
            }
            if (size_ - at_ < 2)
                return false;
            uint32_t a = stream_[at_], b = stream_[at_ + 1];
            at_ += 2;
            uint32_t position = a | (b & 0xF0) << 4;
            for (uint32_t k = 0; k < (b & 0x0F) + 3; k++) {
                // A byte past the declared size is never output: Decode gives up.
                if (out_ == declared_)
                    return false;
                uint32_t fetched = (position + k) & kRingMask;
                if (fetched >= kStartPosition && fetched - kStartPosition >= out_)
                    return true;
                out_++;
            }
        }
        return false;
    }

private:
    // False where Decode gives up: the output would pass the declared size.
    bool Output()
    {
        if (out_ == declared_)
            return false;
        out_++;
        return true;
    }

    const uint8_t *stream_;
    size_t size_;
    uint32_t declared_;
    size_t at_ = kStreamPrefixSize;
    uint32_t out_ = 0;
    uint32_t flags_ = 0;
};

}  // namespace

bool StreamReadsEarlierRing(const uint8_t *stream, size_t size)
{
    if (size < kStreamPrefixSize)
        return false;
    return ItemWalk(stream, size).ReadsEarlierRing();
}

std::string RingSetter(const uint8_t *input, size_t size)
{
    // Input byte j goes to ring position (4078 + j) mod 4096; the setter's
    // byte k to 4078 + k, its bytes 18 to 34 to positions 0 to 16 and their
    // copy. Each takes the last input byte whose position is the same.
    std::string setter(static_cast<size_t>(kSelfContainedInput), '\0');
    for (size_t k = 0; k < setter.size(); k++) {
        size_t last = k + (size - 1 - k) / (kRingMask + 1) * (kRingMask + 1);
        setter[k] = static_cast<char>(input[last]);
    }
    return setter;
}
