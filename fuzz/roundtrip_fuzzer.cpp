// Encode then Decode restores any input, and Encode's stream, length and
// progress counts are the plain reference coder's to the byte: on one core,
// and split over three threads with small segments and warm-ups (chosen by
// the input's first byte), so that the workers' trees and parses both meet
// and miss the true ones.
#include "LZSS.h"
#include "plain_lzss.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

PlainLzss oracle;
std::vector<int32_t> library_counts, oracle_counts;

void RecordLibraryCount() { library_counts.push_back(GetProgressCount()); }

// LZSS_SPLIT: smallest input split, segment, warm-up, checkpoint step and,
// when given, how far a worker codes on into the next segment.
const char *const kSplits[] = {"35,40,0,1",        "35,64,200,8", "35,300,4200,32",
                               "35,1000,5000,128", "35,700,0,64", "35,2000,1,512",
                               "35,300,0,16,600"};

void EncodeBoth(const uint8_t *data, uint32_t n, std::vector<uint8_t> &stream, uint32_t &len)
{
    std::vector<uint8_t> expected(n + 4);
    uint32_t expected_len = 0;
    len = 0;
    library_counts.clear();
    oracle_counts.clear();
    Encode(stream.data(), &len, data, n);
    oracle.Encode(expected.data(), &expected_len, data, n);
    if (len != expected_len || std::memcmp(stream.data(), expected.data(), len) != 0 ||
        library_counts != oracle_counts)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!oracle.on_progress) {
        oracle.on_progress = [] { oracle_counts.push_back(oracle.ProgressCount()); };
        RegisterProgressEvent(RecordLibraryCount);
    }
    const uint32_t n = static_cast<uint32_t>(size);
    std::vector<uint8_t> stream(n + 4);
    uint32_t len = 0;
    setenv("LZSS_THREADS", "1", 1);
    EncodeBoth(data, n, stream, len);
    if (n > 0) {
        setenv("LZSS_THREADS", "3", 1);
        setenv("LZSS_SPLIT", kSplits[data[0] % std::size(kSplits)], 1);
        EncodeBoth(data, n, stream, len);
        unsetenv("LZSS_SPLIT");
    }
    if (len == 0)
        return 0;

    std::vector<uint8_t> out(n), expected(n);
    uint32_t out_len = 0, expected_len = 0;
    if (Decode(out.data(), &out_len, stream.data(), len) != n || out_len != n ||
        (n != 0 && std::memcmp(out.data(), data, n) != 0))
        std::abort();
    oracle.Decode(expected.data(), &expected_len, stream.data(), len);  // keep both rings alike
    return 0;
}
