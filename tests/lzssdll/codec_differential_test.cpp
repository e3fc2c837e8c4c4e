// The library against the plain reference coder: seeded random call
// sequences through both, and inputs made to drive the encoder's shortcuts
// (the suffix finger, its misses, deep spines, equal strings, the ring's
// wrap), comparing everything a caller can observe.
#include "oracle_comparison.h"
#include "test_rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

enum class Kind { Noise, FewSymbols, Runs, TextLike, Spaces, Count };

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
    data.resize(size);
    return data;
}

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
        for (uint32_t flips = 1 + rng.Below(3); flips > 0 && v.size() > 4; flips--)
            v[4 + rng.Below(uint32_t(v.size() - 4))] ^= uint8_t(1 << rng.Below(8));
        break;
    case 3: {  // mis-declared length
        if (v.size() < 4)
            break;
        int64_t declared = v[0] | v[1] << 8 | v[2] << 16 | int64_t(v[3]) << 24;
        declared = std::max<int64_t>(0, declared + int64_t(rng.Below(41)) - 20);
        for (int k = 0; k < 4; k++)
            v[k] = uint8_t(declared >> (8 * k));
        break;
    }
    case 4: {  // noise with a small declared length
        v = MakeData(rng, Kind::Noise, rng.Below(300));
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

class CodecPair : public ::testing::Test, protected OracleComparison {};

class Differential : public CodecPair, public ::testing::WithParamInterface<int> {};

TEST_P(Differential, RandomCallSequencesMatchThePlainCoder)
{
    Rng rng(GetParam());
    const int sequences = 1500;
    for (int sequence = 0; sequence < sequences && !HasFailure(); sequence++) {
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", sequence " + std::to_string(sequence));
        for (int call = 0, calls = 1 + rng.Below(4); call < calls; call++) {
            Kind kind = static_cast<Kind>(rng.Below(static_cast<uint32_t>(Kind::Count)));
            Bytes data = MakeData(rng, kind, PickSize(rng));
            Bytes stream = CompareEncode(data);
            if (stream.empty())
                stream = Bytes{uint8_t(data.size()), uint8_t(data.size() >> 8), 0, 0};
            for (int d = 0, decodes = rng.Below(3); d < decodes; d++)
                CompareDecode(Variant(rng, stream));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(1, 9));

// Fixed-layout records with a counter, as in spreadsheets: strings that share
// long prefixes in counter order, so trees grow long spines.
Bytes CounterRecords(size_t size, uint32_t step)
{
    Bytes data;
    for (uint32_t counter = 0; data.size() < size; counter += step) {
        const uint8_t record[16] = {0x02, 0x01, 0x0A, 0x00, 0x00, 0x00, uint8_t(counter >> 24),
                                    uint8_t(counter >> 16), uint8_t(counter >> 8), uint8_t(counter),
                                    0x00, 0x00, 0x00, 0x00, 0x3F, 0xF0};
        data.insert(data.end(), record, record + sizeof record);
    }
    data.resize(size);
    return data;
}

// A random block repeated: from the second period on, every string is one
// that the trees already hold, so each insert replaces an equal node.
Bytes Periodic(size_t period, size_t size, uint32_t seed, Kind kind = Kind::Noise)
{
    Rng rng(seed);
    Bytes block = MakeData(rng, kind, period), data;
    while (data.size() < size)
        data.insert(data.end(), block.begin(), block.end());
    data.resize(size);
    return data;
}

Bytes TwoSymbols(size_t size, uint32_t seed, uint32_t one_in)
{
    Rng rng(seed);
    Bytes data(size);
    for (uint8_t &byte : data)
        byte = rng.Below(one_in) == 0 ? 'b' : 'a';
    return data;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes data;
    for (const Bytes &part : parts)
        data.insert(data.end(), part.begin(), part.end());
    return data;
}

Bytes Generated(Kind kind, size_t size, uint32_t seed)
{
    Rng rng(seed);
    return MakeData(rng, kind, size);
}

struct ShapedInput {
    const char *what;
    Bytes data;
};

// Inputs that steer the encoder onto each of its paths. Text lets the suffix
// finger hit; noise and two-symbol data make it miss and fall back to the
// walk from the root; text after noise turns the finger back on.
std::vector<ShapedInput> ShapedInputs()
{
    return {
        {"text: finger hits", Generated(Kind::TextLike, 150000, 3)},
        {"noise: finger misses", Generated(Kind::Noise, 20000, 4)},
        {"few symbols", Generated(Kind::FewSymbols, 60000, 5)},
        {"noise, then text, then noise", Concat({Generated(Kind::Noise, 30000, 6),
                                                 Generated(Kind::TextLike, 60000, 7),
                                                 Generated(Kind::Noise, 10000, 8)})},
        {"counter records: deep spines", CounterRecords(200000, 1)},
        {"sparse counter records", CounterRecords(100000, 977)},
        {"one long run", Bytes(70000, 0x61)},
        {"runs", Generated(Kind::Runs, 80000, 9)},
        {"spaces like the ring's fill", Generated(Kind::Spaces, 50000, 10)},
        {"period 1000: equal strings", Periodic(1000, 40000, 11)},
        {"period 4095", Periodic(4095, 40000, 12)},
        {"period 4096", Periodic(4096, 40000, 13)},
        {"period 4097", Periodic(4097, 40000, 14)},
        {"text of period 4096", Periodic(4096, 40000, 15, Kind::TextLike)},
        {"two symbols, even", TwoSymbols(60000, 16, 2)},
        {"two symbols, b rare", TwoSymbols(60000, 17, 50)},
    };
}

TEST_F(CodecPair, ShapedInputsMatchThePlainCoder)
{
    for (const ShapedInput &input : ShapedInputs()) {
        SCOPED_TRACE(input.what);
        CompareEncodeAndRing(input.data);
    }
}

// Lengths around the points where the ring first wraps (18 bytes in, the
// current position reaches 0), where the copy behind the ring's end is
// brought up to date (35), and where the window first fills (4078, 4096).
TEST_F(CodecPair, InputsAroundTheRingsTurningPointsMatchThePlainCoder)
{
    const Kind kinds[] = {Kind::TextLike, Kind::Runs, Kind::FewSymbols, Kind::Spaces};
    const size_t around[] = {18, 35, 4078, 4096, 4113};
    uint32_t seed = 100;
    for (Kind kind : kinds) {
        for (size_t centre : around) {
            for (size_t size = centre - 3; size <= centre + 3; size++) {
                SCOPED_TRACE("kind " + std::to_string(int(kind)) + ", size " + std::to_string(size));
                CompareEncodeAndRing(Generated(kind, size, seed++));
            }
        }
    }
}

// Inputs under 35 bytes compare strings with ring bytes that earlier calls
// left behind, beyond the valid lookahead: the choice among equally long
// matches then depends on those calls, of either direction.
TEST_F(CodecPair, BackToBackTinyInputsReadTheRingLikeThePlainCoder)
{
    Rng rng(77);
    const Kind kinds[] = {Kind::TextLike, Kind::Runs, Kind::FewSymbols, Kind::Spaces,
                          Kind::Noise};
    for (int round = 0; round < 300 && !HasFailure(); round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        Kind kind = kinds[rng.Below(5)];
        if (rng.Below(4) == 0) {  // a larger call leaves its tail in the ring
            CompareEncodeAndRing(MakeData(rng, kind, 40 + rng.Below(6000)));
        }
        if (rng.Below(5) == 0) {  // so does a decode
            Bytes stream = CompareEncode(MakeData(rng, kind, 20 + rng.Below(100)));
            if (!stream.empty())
                CompareDecode(stream);
        }
        for (int tiny = 0, count = 1 + rng.Below(4); tiny < count; tiny++)
            CompareEncodeAndRing(MakeData(rng, kinds[rng.Below(5)], rng.Below(36)));
    }
}

}  // namespace
