// Decode on any input: it must stay inside its buffers (the sanitizers
// watch that) and agree with the plain reference coder.
#include "LZSS.h"
#include "plain_lzss.h"

#include <cstdlib>
#include <cstring>
#include <vector>

static constexpr uint32_t kLargestDeclared = 1u << 22;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PlainLzss oracle;
    std::vector<uint8_t> stream(data, data + size);
    if (stream.size() >= 4 && GetMaxDecoded(stream.data()) > kLargestDeclared)
        stream[3] = stream[2] = 0;  // keep the output buffer small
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
