// Encode then Decode restores any input, and Encode's stream, length and
// progress counts are the plain reference coder's to the byte.
#include "LZSS.h"
#include "plain_lzss.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<int32_t> library_counts;

void RecordLibraryCount() { library_counts.push_back(GetProgressCount()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PlainLzss oracle;
    static std::vector<int32_t> oracle_counts;
    if (!oracle.on_progress) {
        oracle.on_progress = [] { oracle_counts.push_back(oracle.ProgressCount()); };
        RegisterProgressEvent(RecordLibraryCount);
    }
    const uint32_t n = static_cast<uint32_t>(size);
    std::vector<uint8_t> stream(n + 4), expected(n + 4);
    uint32_t len = 0, expected_len = 0;
    library_counts.clear();
    oracle_counts.clear();
    Encode(stream.data(), &len, data, n);
    oracle.Encode(expected.data(), &expected_len, data, n);
    if (len != expected_len || std::memcmp(stream.data(), expected.data(), len) != 0 ||
        library_counts != oracle_counts)
        std::abort();
    if (len == 0)
        return 0;

    std::vector<uint8_t> out(n);
    uint32_t out_len = 0;
    if (Decode(out.data(), &out_len, stream.data(), len) != n || out_len != n ||
        (n != 0 && std::memcmp(out.data(), data, n) != 0))
        std::abort();
    oracle.Decode(expected.data(), &expected_len, stream.data(), len);  // keep both rings alike
    return 0;
}
