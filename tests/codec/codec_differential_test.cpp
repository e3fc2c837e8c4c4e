// The library against the plain reference coder: seeded random call
// sequences through both, comparing everything a caller can observe.
#include "oracle_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// A shift-and-xor generator: the same seed gives the same draws, so a failing sequence can be run
// again from its seed.
class Rng {
public:
    // The state must not be zero, since the shifts and xors in Next would then return zero for
    // good; the added 1 keeps seed 0 clear of that.
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    // A bound of 0 yields 0 without drawing, so it leaves the sequence of later draws as it was.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }

private:
    uint64_t state_;
};

enum class Kind { Noise, FewSymbols, Runs, TextLike, Spaces, Count };

// Returns exactly size bytes. Kind::Count only bounds the random choice of a kind and must not be
// passed: it adds no bytes, so the loop would not end for a nonzero size.
Bytes MakeData(Rng &rng, Kind kind, size_t size)
{
    static const char *const words[] = {"the ", "ring ", "of ", "match ", "tree ", "a ", "\n",
                                        "buffer ", "packed ", "LZSS ", "and "};
    Bytes data;
    data.reserve(size);
    const uint8_t symbols[4] = {uint8_t(rng.Next()), uint8_t(rng.Next()), 0x20, 0x00};
    while (data.size() < size) {
        switch (kind) {
        case Kind::Noise:
            data.push_back(uint8_t(rng.Next()));
            break;
        case Kind::FewSymbols:
            data.push_back(symbols[rng.Below(4)]);
            break;
        case Kind::Runs:
            data.insert(data.end(), 1 + rng.Below(40), uint8_t(rng.Below(3) + 'a'));
            break;
        case Kind::TextLike: {
            const char *word = words[rng.Below(sizeof words / sizeof *words)];
            data.insert(data.end(), word, word + std::char_traits<char>::length(word));
            break;
        }
        case Kind::Spaces:
            data.push_back(rng.Below(8) == 0 ? uint8_t(rng.Next()) : 0x20);
            break;
        case Kind::Count:
            break;
        }
    }
    // A run or a word may have gone past size; this trims it.
    data.resize(size);
    return data;
}

// Of 20 equal draws, 8 give 0 to 40 bytes, 6 stay below 1100, 5 below 8192 and 1 below 49152, so
// long inputs stay rare.
size_t PickSize(Rng &rng)
{
    switch (rng.Below(20)) {
    case 0 ... 7:
        return rng.Below(41);  // where the ring's stale bytes take part
    case 8 ... 13:
        return rng.Below(1100);
    case 14 ... 18:
        return rng.Below(8192);
    default:
        return rng.Below(48 * 1024);
    }
}

// One damaged or honest form of a stream to decode.
Bytes Variant(Rng &rng, const Bytes &stream)
{
    Bytes v = stream;
    switch (rng.Below(6)) {
    case 0:
        break;  // whole
    case 1:
        v.resize(rng.Below(uint32_t(v.size()) + 1));  // cut short anywhere
        break;
    case 2:
        // The first four bytes hold the declared length and are spared, so only what follows is
        // damaged.
        for (uint32_t flips = 1 + rng.Below(3); flips > 0 && v.size() > 4; flips--)
            v[4 + rng.Below(uint32_t(v.size() - 4))] ^= uint8_t(1 << rng.Below(8));
        break;
    case 3: {  // mis-declared length
        if (v.size() < 4)
            break;
        // The length is little-endian. It moves by -20 to +20 and stops at 0: a declared 10 with a
        // draw of 5 gives -5, stored as 0.
        int64_t declared = v[0] | v[1] << 8 | v[2] << 16 | int64_t(v[3]) << 24;
        declared = std::max<int64_t>(0, declared + int64_t(rng.Below(41)) - 20);
        for (int k = 0; k < 4; k++)
            v[k] = uint8_t(declared >> (8 * k));
        break;
    }
    case 4: {  // noise with a small declared length
        v = MakeData(rng, Kind::Noise, rng.Below(300));
        // Masking keeps the declared length at 4095 or less, however random the bytes are.
        if (v.size() >= 4) {
            v[2] = v[3] = 0;
            v[1] &= 0x0F;
        }
        break;
    }
    default:
        for (uint32_t i = 0; i < 10 && v.size() > 4; i++)  // damaged and cut
            v[4 + rng.Below(uint32_t(v.size() - 4))] = uint8_t(rng.Next());
        v.resize(rng.Below(uint32_t(v.size()) + 1));
        break;
    }
    return v;
}

class Differential : public ::testing::TestWithParam<int>, protected OracleComparison {};

TEST_P(Differential, RandomCallSequencesMatchThePlainCoder)
{
    Rng rng(GetParam());
    const int sequences = 1500;
    // Stops at the first sequence that fails, whose seed and number the trace reports.
    for (int sequence = 0; sequence < sequences && !HasFailure(); sequence++) {
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", sequence " + std::to_string(sequence));
        for (int call = 0, calls = 1 + rng.Below(4); call < calls; call++) {
            Kind kind = static_cast<Kind>(rng.Below(static_cast<uint32_t>(Kind::Count)));
            Bytes data = MakeData(rng, kind, PickSize(rng));
            Bytes stream = CompareEncode(data);
            // With no stream to vary, a bare header declaring the data's size is decoded instead;
            // 300 bytes give 44, 1, 0, 0. Two bytes suffice because PickSize stays below 65536.
            if (stream.empty())
                stream = Bytes{uint8_t(data.size()), uint8_t(data.size() >> 8), 0, 0};
            for (int d = 0, decodes = rng.Below(3); d < decodes; d++)
                CompareDecode(Variant(rng, stream));
        }
    }
}

// The end of the range is excluded, so the seeds are 1 to 8, each a test with its own fixture.
INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(1, 9));

}  // namespace
