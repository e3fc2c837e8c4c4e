// Decode on any input: it must stay inside its buffers (the sanitizers
// watch that) and agree with the plain reference coder. The first byte
// chooses how the rest is read: as a stream, or as a stream whose matches
// give how far back they reach instead of a ring position, so that short
// distances, where a match overlaps its own output, come up as often as
// the fuzzer makes small numbers.
#include "LZSS.h"
#include "plain_lzss.h"

#include <cstdlib>
#include <cstring>
#include <vector>

static constexpr uint32_t kLargestDeclared = 1u << 22;

// Each match's 12-bit field, read as its distance back less one, becomes
// the ring position that lies that far back from the match's first byte.
static void DistancesToPositions(std::vector<uint8_t> &stream)
{
    uint32_t out = 0;
    size_t in = 4;
    while (in < stream.size()) {
        uint32_t flags = stream[in++];
        for (int k = 0; k < 8 && in < stream.size(); k++, flags >>= 1) {
            if (flags & 1) {
                in++;
                out++;
                continue;
            }
            if (in + 1 >= stream.size())
                return;
            uint32_t b = stream[in + 1];
            uint32_t distance = (stream[in] | ((b & 0xF0) << 4)) + 1;
            uint32_t position = (4096 - 18 + out - distance) & 4095;
            stream[in] = uint8_t(position);
            stream[in + 1] = uint8_t(((position >> 4) & 0xF0) | (b & 0x0F));
            in += 2;
            out += (b & 0x0F) + 3;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PlainLzss oracle;
    if (size == 0)
        return 0;
    std::vector<uint8_t> stream(data + 1, data + size);
    if (stream.size() >= 4 && GetMaxDecoded(stream.data()) > kLargestDeclared)
        stream[3] = stream[2] = 0;  // keep the output buffer small
    if (data[0] & 1)
        DistancesToPositions(stream);
    const uint32_t n = static_cast<uint32_t>(stream.size());
    const uint32_t declared = n >= 4 ? GetMaxDecoded(stream.data()) : 0;

    // Exactly the declared size, so that a write past it is caught.
    uint8_t *out = static_cast<uint8_t *>(std::malloc(declared ? declared : 1));
    std::vector<uint8_t> expected(declared);
    uint32_t out_len = 0, expected_len = 0;
    uint32_t result = Decode(out, &out_len, stream.data(), n);
    uint32_t expected_result = oracle.Decode(expected.data(), &expected_len, stream.data(), n);
    if (result != expected_result || out_len != expected_len ||
        (result != 0 && std::memcmp(out, expected.data(), result) != 0) ||
        GetProgressCount() != oracle.ProgressCount())
        std::abort();
    std::free(out);
    return 0;
}
