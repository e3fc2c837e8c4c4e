// Decode against the plain reference coder on streams built item by item,
// so that every way the decoder copies is met: runs of literals of every
// length and place in a group, matches at every distance from 1 to 4096 at
// every length, matches reaching before the output's start into the ring
// that earlier calls left, and the stream's or the output's end falling
// anywhere, inside a copy too. After each call the ring it leaves is
// compared as well, through a call that reads it.
#include "oracle_comparison.h"
#include "test_rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kRingSize = 4096;
constexpr uint32_t kStart = kRingSize - 18;

// Writes a stream item by item; a match is given by how far back it
// reaches from the next output byte, and lands at that ring position.
class StreamBuilder {
public:
    void Literal(uint8_t byte)
    {
        uint8_t &flags = OpenItem();
        flags |= uint8_t(1u << items_);
        body_.push_back(byte);
        produced_++;
        items_++;
    }

    // distance 1 to 4096, length 3 to 18.
    void Match(uint32_t distance, uint32_t length)
    {
        OpenItem();
        uint32_t position = (kStart + produced_ - distance) % kRingSize;
        body_.push_back(uint8_t(position));
        body_.push_back(uint8_t(((position >> 4) & 0xF0) | (length - 3)));
        produced_ += length;
        items_++;
    }

    uint32_t Produced() const { return produced_; }

    // The stream, declaring the bytes its items produce.
    Bytes Finish() const { return Finish(produced_); }

    Bytes Finish(uint32_t declared) const
    {
        Bytes stream(4 + body_.size());
        for (int k = 0; k < 4; k++)
            stream[size_t(k)] = uint8_t(declared >> (8 * k));
        std::copy(body_.begin(), body_.end(), stream.begin() + 4);
        return stream;
    }

private:
    uint8_t &OpenItem()
    {
        if (items_ == 8) {
            flag_at_ = body_.size();
            body_.push_back(0);
            items_ = 0;
        }
        return body_[flag_at_];
    }

    Bytes body_;
    size_t flag_at_ = 0;
    int items_ = 8;
    uint32_t produced_ = 0;
};

void Literals(StreamBuilder &s, Rng &rng, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        s.Literal(uint8_t(rng.Next()));
}

// A distance drawn so that each kind of copy comes up often: overlapping
// its own output, just past where the step width allows, at and around the
// output's start, onto the ring's tail that the last call left, anywhere.
uint32_t PickDistance(Rng &rng, uint32_t produced)
{
    switch (rng.Below(6)) {
    case 0:
        return 1 + rng.Below(8);
    case 1:
        return 8 + rng.Below(16);
    case 2: {
        uint32_t around = produced + rng.Below(5);
        return around < 2 ? 1 : std::min(around - 2, kRingSize);
    }
    case 3:
        return kRingSize - rng.Below(24);
    default:
        return 1 + rng.Below(kRingSize);
    }
}

// Items of every kind mixed: literals alone and in runs, matches of any
// length at distances from PickDistance.
StreamBuilder MixedItems(uint32_t seed, uint32_t items)
{
    Rng rng(seed);
    StreamBuilder s;
    for (uint32_t i = 0; i < items; i++) {
        if (rng.Below(3) == 0)
            Literals(s, rng, 1 + rng.Below(rng.Below(4) == 0 ? 20 : 3));
        else
            s.Match(PickDistance(rng, s.Produced()), 3 + rng.Below(16));
    }
    return s;
}

// Every flag byte in turn, its literals random and its matches anywhere.
Bytes EveryFlagByte()
{
    Rng rng(1);
    StreamBuilder s;
    Literals(s, rng, 8 * 40);
    for (uint32_t flags = 0; flags < 256; flags++)
        for (int k = 0; k < 8; k++) {
            if ((flags >> k) & 1)
                s.Literal(uint8_t(rng.Next()));
            else
                s.Match(1 + rng.Below(kRingSize), 3 + rng.Below(16));
        }
    return s.Finish();
}

// Matches at every distance with every length; with lead bytes of output
// first, so that the short distances are met both before and after the
// output is as long as the ring.
Bytes EveryDistanceAndLength(uint32_t lead)
{
    Rng rng(lead + 2);
    StreamBuilder s;
    Literals(s, rng, lead);
    for (uint32_t distance = 1; distance <= kRingSize; distance++)
        for (uint32_t length = 3; length <= 18; length++) {
            s.Match(distance, length);
            if (rng.Below(4) == 0)
                Literals(s, rng, 1 + rng.Below(9));
        }
    return s.Finish();
}

// At the start of a call every position behind the output's start is the
// ring: the spaces, and the tail the last call left.
Bytes ReachingBeforeTheStart(uint32_t seed)
{
    Rng rng(seed);
    StreamBuilder s;
    while (s.Produced() < 2 * kRingSize) {
        if (rng.Below(4) == 0)
            s.Literal(uint8_t(rng.Next()));
        else
            s.Match(std::min(kRingSize, s.Produced() + 1 + rng.Below(kRingSize)), 3 + rng.Below(16));
    }
    return s.Finish();
}

// Leaves a random tail in the ring, for the next call to read.
Bytes RandomTail(uint32_t seed)
{
    Rng rng(seed);
    StreamBuilder s;
    Literals(s, rng, 18 + rng.Below(5000));
    return s.Finish();
}

class DecodePaths : public ::testing::Test, protected OracleComparison {
protected:
    void CompareDecodeAndRing(const Bytes &stream)
    {
        CompareDecode(stream);
        CompareRingLeft();
    }
};

TEST_F(DecodePaths, WholeStreamsDecodeAsThePlainCoderDoes)
{
    struct Case {
        const char *what;
        std::function<Bytes()> stream;
    };
    const Case cases[] = {
        {"every flag byte", EveryFlagByte},
        {"every distance and length from the start", [] { return EveryDistanceAndLength(0); }},
        {"every distance and length past the ring's length",
         [] { return EveryDistanceAndLength(kRingSize + 5); }},
        {"reaching before the start, after spaces only", [] { return ReachingBeforeTheStart(3); }},
        {"mixed items", [] { return MixedItems(4, 20000).Finish(); }},
        {"one long literal run", [] {
             Rng rng(5);
             StreamBuilder s;
             Literals(s, rng, 3 * kRingSize + 3);
             return s.Finish();
         }},
        {"runs of one byte", [] {
             StreamBuilder s;
             s.Literal('x');
             for (int i = 0; i < 2000; i++)
                 s.Match(1, 18);
             return s.Finish();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CompareDecodeAndRing(c.stream());
    }
}

// Matches that read the ring before the output's start fetch what the
// previous call left in positions 4078 to 4095.
TEST_F(DecodePaths, MatchesBeforeTheStartReadTheRingTheLastCallLeft)
{
    for (uint32_t seed = 10; seed < 30 && !HasFailure(); seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CompareDecode(RandomTail(seed));
        CompareDecodeAndRing(ReachingBeforeTheStart(seed));
        CompareDecodeAndRing(MixedItems(seed, 600).Finish());
    }
}

// Groups of the longest matches, the last of each at a distance that
// overlaps its output: the widest writes a group can make.
StreamBuilder LongestGroups(uint32_t seed, uint32_t groups)
{
    Rng rng(seed);
    StreamBuilder s;
    Literals(s, rng, 8 * 3);
    for (uint32_t g = 0; g < groups; g++) {
        for (int k = 0; k < 7; k++)
            s.Match(16 + rng.Below(kRingSize - 16), 18);
        s.Match(1 + g % 15, 18);
    }
    return s;
}

// The declared length may end the output anywhere, inside a copy or a
// literal run too: the call fails before the first excess byte, and
// leaves the ring as far as it wrote.
TEST_F(DecodePaths, OutputTooLongAtEveryPoint)
{
    const StreamBuilder streams[] = {MixedItems(40, 700), LongestGroups(42, 40)};
    for (const StreamBuilder &s : streams) {
        for (uint32_t declared = 0; declared <= s.Produced() + 1 && !HasFailure(); declared++) {
            SCOPED_TRACE("declared " + std::to_string(declared));
            CompareDecode(RandomTail(declared));
            CompareDecodeAndRing(s.Finish(declared));
        }
    }
}

// A stream may be cut after any byte, inside a match or before a literal
// of a run.
TEST_F(DecodePaths, CutAtEveryByte)
{
    const Bytes stream = MixedItems(41, 700).Finish();
    for (size_t length = 0; length <= stream.size() && !HasFailure(); length++) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        CompareDecode(RandomTail(uint32_t(length)));
        CompareDecodeAndRing(Bytes(stream.begin(), stream.begin() + long(length)));
    }
}

// Damaged streams: any bytes where positions and flags were, decoded back
// to back so that each reads the ring the last one left.
TEST_F(DecodePaths, DamagedStreamsBackToBack)
{
    Rng rng(50);
    for (int round = 0; round < 300 && !HasFailure(); round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bytes stream = MixedItems(100 + round, 50 + rng.Below(900)).Finish();
        for (uint32_t hits = rng.Below(6); hits > 0; hits--)
            stream[4 + rng.Below(uint32_t(stream.size() - 4))] = uint8_t(rng.Next());
        CompareDecode(stream);
    }
    CompareRingLeft();
}

}  // namespace
