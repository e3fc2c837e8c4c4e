// The codec's fixed behaviour at its edges, through the library's exports.
#include "fresh_library.h"
#include "progress_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// A value no call here would return as a length, so a test can tell a length that was left alone
// from one set to 0.
constexpr uint32_t kUntouched = 0xDEADBEEF;

class Codec : public ::testing::Test {
protected:
    // Must stay declared before progress, whose initialiser takes two of its functions. GoogleTest
    // builds a new fixture for each test, and tests such as the one expecting a count of 0 at the
    // start rely on that.
    FreshLibrary lib;
    ProgressRecorder progress{lib.RegisterProgressEvent, lib.GetProgressCount};

    struct Encoded {
        uint32_t length;
        Bytes dst;  // the whole output buffer
        std::vector<int32_t> counts;
    };

    // Gives the encoder four bytes more than the input, the bound GetMaxEncoded reports, filled
    // with 0xCC so that bytes it never wrote can be recognised. The initial length matters only to
    // tests that check whether the call sets it.
    Encoded EncodeBytes(const Bytes &src, uint32_t initial_length = 0)
    {
        Encoded e{initial_length, Bytes(src.size() + 4, 0xCC), {}};
        lib.Encode(e.dst.data(), &e.length, src.data(), static_cast<uint32_t>(src.size()));
        // Takes the counts after each call, so that the next call's list starts empty.
        e.counts = progress.Take();
        return e;
    }

    struct Decoded {
        uint32_t result;
        uint32_t length;
        Bytes out;
        std::vector<int32_t> counts;
    };

    // The capacity must cover what the stream may produce, as Decode is not told the buffer's
    // size.
    Decoded DecodeBytes(const Bytes &stream, size_t capacity)
    {
        Decoded d{0, kUntouched, Bytes(capacity, 0xCC), {}};
        d.result = lib.Decode(d.out.data(), &d.length, stream.data(),
                              static_cast<uint32_t>(stream.size()));
        // Drops the filler behind the decoded bytes. A failed call returns 0, so its partial
        // output does not show in out.
        d.out.resize(d.result);
        d.counts = progress.Take();
        return d;
    }
};

Bytes Repeat(uint8_t byte, size_t n) { return Bytes(n, byte); }

// Declares 20 bytes. Flags 0x05 mean literal, match, literal. The match EE FF has position 0xFEE =
// 4078, where the first literal landed, and length 15 + 3 = 18, so it copies bytes it is itself
// writing: 1 + 18 + 1 = 20.
const Bytes kTwentyA = {0x14, 0x00, 0x00, 0x00, 0x05, 0x61, 0xEE, 0xFF, 0x61};

TEST_F(Codec, EncodeOfEmptyInputWritesTheLengthOnlyAndLeavesTheCallersLength)
{
    // An empty input may pass a null source pointer. The buffer is then just the four header
    // bytes.
    Encoded e = EncodeBytes({}, kUntouched);
    EXPECT_EQ(e.length, kUntouched);
    EXPECT_EQ(Bytes(e.dst.begin(), e.dst.begin() + 4), Bytes(4, 0));
    EXPECT_TRUE(e.counts.empty());
}

// A stream needs four length bytes, a flag byte and at least one item. One literal makes 6 bytes
// and one match 7, so inputs of up to 6 bytes cannot be matched in size; length 0 reports that.
TEST_F(Codec, EncodeOfOneToSixBytesNeverCompresses)
{
    for (size_t n = 1; n <= 6; n++) {
        for (uint8_t byte : {0x00, 0x20, 0x61}) {
            Encoded e = EncodeBytes(Repeat(byte, n), kUntouched);
            EXPECT_EQ(e.length, 0u) << n << " bytes of " << int(byte);
        }
    }
}

TEST_F(Codec, EncodeOfAbcGivesUpAtTheFifthByteAfterOneNotification)
{
    Encoded e = EncodeBytes({0x61, 0x62, 0x63});
    EXPECT_EQ(e.length, 0u);
    // The limit is the input's own 3 bytes, yet the header is written whole. The flag byte 0x07,
    // three literals, is the fifth byte and ends the attempt.
    EXPECT_EQ(Bytes(e.dst.begin(), e.dst.begin() + 5), (Bytes{3, 0, 0, 0, 0x07}));
    EXPECT_EQ(e.dst[5], 0xCC) << "wrote past the byte that made the stream too long";
    EXPECT_EQ(e.counts, std::vector<int32_t>{3});
}

TEST_F(Codec, EncodeOfTwentyEqualBytesOverlapsItsOwnOutput)
{
    Encoded e = EncodeBytes(Repeat(0x61, 20));
    ASSERT_EQ(e.length, 9u);
    EXPECT_EQ(Bytes(e.dst.begin(), e.dst.begin() + 9), kTwentyA);
    EXPECT_EQ(e.counts, (std::vector<int32_t>{19, 20}));
}

// Four header bytes, one flag byte and a two-byte match make 7, equal to the input. Only a longer
// stream is given up.
TEST_F(Codec, SevenSpacesMatchTheInitialRingAndAnEqualLengthStreamIsAccepted)
{
    Encoded e = EncodeBytes(Repeat(0x20, 7));
    ASSERT_EQ(e.length, 7u);
    EXPECT_EQ(e.dst[4], 0x00) << "one match, no literal";
    EXPECT_EQ(e.dst[6] & 0x0F, 7 - 3);
    Decoded d = DecodeBytes(Bytes(e.dst.begin(), e.dst.begin() + 7), 7);
    EXPECT_EQ(d.out, Repeat(0x20, 7));
}

// With no string of three to match, every byte is a literal: 4 + 32 flag bytes + 256 = 292, more
// than 256.
TEST_F(Codec, AllByteValuesInOrderDoNotCompress)
{
    Bytes src(256);
    for (int i = 0; i < 256; i++)
        src[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(EncodeBytes(src).length, 0u);
}

TEST_F(Codec, EncodeNotifiesOncePerStartedKilobyteAndAtTheEnd)
{
    struct Case {
        size_t size;
        std::vector<int32_t> counts;
    } cases[] = {
        {1024, {18 + 1, 1024}},
        {1025, {18 + 1, 1025 - 1, 1025}},
    };
    // Only the number of counts and the first and last are compared with the table. Those between
    // are held to a lower bound instead.
    for (const Case &c : cases) {
        Encoded e = EncodeBytes(Repeat(0x61, c.size));
        ASSERT_NE(e.length, 0u);
        ASSERT_EQ(e.counts.size(), c.counts.size()) << c.size << " bytes";
        EXPECT_EQ(e.counts.front(), c.counts.front());
        EXPECT_EQ(e.counts.back(), c.counts.back());
        for (size_t i = 1; i + 1 < e.counts.size(); i++)
            EXPECT_GT(e.counts[i], int32_t(1024 * i)) << c.size << " bytes, notification " << i;
    }
}

TEST_F(Codec, DecodeTable)
{
    // Without the final literal the source ends between items, which is no error: the 19 bytes so
    // far are returned though 20 are declared.
    const Bytes cut(kTwentyA.begin(), kTwentyA.end() - 1);
    Bytes misdeclared = kTwentyA;
    // 19 bytes are filled by the literal and the match, so the last literal is one too many and
    // the whole call fails with 0.
    misdeclared[0] = 0x13;
    struct Case {
        const char *name;
        Bytes stream;
        size_t capacity;
        uint32_t result;
        Bytes out;
        // Tells a source that simply ran out from a failed call, since both can return 0. Only the
        // first sends a last notification, with the full source length, even when the source is
        // too short for a header.
        bool final_notification;
    } cases[] = {
        {"abc with a match bit but no more source", {3, 0, 0, 0, 0x07, 0x61, 0x62, 0x63}, 3, 3,
         {0x61, 0x62, 0x63}, true},
        {"twenty a", kTwentyA, 20, 20, Repeat(0x61, 20), true},
        {"twenty a without its last byte", cut, 20, 19, Repeat(0x61, 19), true},
        {"declared one byte short", misdeclared, 19, 0, {}, false},
        {"four bytes", {0, 0, 0, 0}, 0, 0, {}, true},
        {"three bytes", {1, 0, 0}, 0, 0, {}, true},
        {"nothing", {}, 0, 0, {}, true},
        {"declared empty with a literal", {0, 0, 0, 0, 0x01, 0x41}, 0, 0, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = DecodeBytes(c.stream, c.capacity);
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(d.length, c.result);
        EXPECT_EQ(d.out, c.out);
        if (c.final_notification) {
            ASSERT_FALSE(d.counts.empty());
            EXPECT_EQ(d.counts.back(), int32_t(c.stream.size()));
        } else {
            EXPECT_TRUE(d.counts.empty());
        }
        // A failed call must not leave the full source length as its count either, so a caller
        // that polls can tell the two apart.
        EXPECT_EQ(lib.GetProgressCount() == int32_t(c.stream.size()), c.final_notification);
    }
}

TEST_F(Codec, SizeBounds)
{
    EXPECT_EQ(lib.GetMaxEncoded(0), 4);
    EXPECT_EQ(lib.GetMaxEncoded(20), 24);
    const uint8_t twenty[] = {0x14, 0, 0, 0};
    // The top bit of the little-endian length is set, so a signed reading would come out negative.
    const uint8_t high[] = {0, 0, 0, 0x80};
    EXPECT_EQ(lib.GetMaxDecoded(twenty), 20u);
    EXPECT_EQ(lib.GetMaxDecoded(high), 2147483648u);
}

TEST_F(Codec, ProgressCountStartsAtZeroAndKeepsTheLastCount)
{
    EXPECT_EQ(lib.GetProgressCount(), 0);
    EncodeBytes(Repeat(0x61, 20));
    EXPECT_EQ(lib.GetProgressCount(), 20);
    DecodeBytes(kTwentyA, 20);
    // Both directions count source bytes: the 20 encoded above, then the 9 of the stream, not the
    // 20 it decodes to.
    EXPECT_EQ(lib.GetProgressCount(), 9);
    lib.GetDLLinfo();
    EXPECT_EQ(lib.GetProgressCount(), 9);
}

// The progress count is signed 32-bit and reaches the source's length, so a
// longer source, which a 64-bit caller can pass, is refused before a byte of
// it is read: no byte written, no notification, the last count kept. The
// buffers are small, as nothing may touch them.
TEST_F(Codec, SourcesLongerThanTheProgressCountReachesAreRefusedUntouched)
{
    const struct {
        bool encode;
        uint32_t src_len;
    } cases[] = {
        {true, LZSS_MAX_ENCODE_INPUT + 1u},
        {true, 0x80000000u},
        {true, 0xFFFFFFFFu},
        {false, LZSS_MAX_DECODE_INPUT + 1u},
        {false, 0xFFFFFFFFu},
    };
    // A stream declaring one byte that holds two: taken as it stands, it
    // would fail after its first item and leave that item's count, 6.
    const Bytes src = {0x01, 0x00, 0x00, 0x00, 0xFF, 0x61, 0x62, 0x63};
    // Leaves 20 as the last count, which neither a reset to 0 nor a decode that ran, leaving 6,
    // could be mistaken for.
    EncodeBytes(Repeat(0x61, 20));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.encode ? "Encode" : "Decode") + " of " + std::to_string(c.src_len));
        Bytes dst(64, 0xCC);
        // A refusal does set the length to 0, unlike an empty input to Encode, which leaves it
        // alone.
        uint32_t length = kUntouched;
        uint32_t result = 0;
        if (c.encode)
            lib.Encode(dst.data(), &length, src.data(), c.src_len);
        else
            result = lib.Decode(dst.data(), &length, src.data(), c.src_len);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(dst, Bytes(64, 0xCC));
        EXPECT_TRUE(progress.Take().empty());
        EXPECT_EQ(lib.GetProgressCount(), 20);
    }
    // The same stream at its true length runs as always.
    Decoded d = DecodeBytes(src, 1);
    EXPECT_EQ(d.result, 0u);
    EXPECT_EQ(lib.GetProgressCount(), 6);
}

TEST_F(Codec, WithoutACallbackResultsAreTheSame)
{
    Encoded with = EncodeBytes(Repeat(0x61, 5000));
    lib.RegisterProgressEvent(nullptr);
    lib.OnProgressEvent();  // nothing registered: does nothing
    // The ring still holds the first call's tail here, but 5000 bytes is long enough for the
    // output not to depend on it.
    Encoded without = EncodeBytes(Repeat(0x61, 5000));
    EXPECT_EQ(with.length, without.length);
    EXPECT_EQ(with.dst, without.dst);
    EXPECT_FALSE(with.counts.empty());
    EXPECT_TRUE(without.counts.empty());
}

TEST_F(Codec, InformationTexts)
{
    const std::string list = lib.GetFunctionList();
    EXPECT_EQ(list,
              "GetDLLinfo\nGetDLLversion\nGetFunctions\nEncode\nDecode\nlong GetProgressCount\n"
              "RegisterProgressEvent\nOnProgressEvent\nGetMaxEncoded\nGetMaxDecoded\n");
    EXPECT_EQ(list.size(), 140u);
    EXPECT_STREQ(lib.GetDLLinfo(), "VORN_LZSS_CODEC_x86");
    EXPECT_STREQ(lib.GetDLLversion(), "1.2.1");
    // On C strings EXPECT_EQ compares pointers, so this asks for the same address from each call,
    // not just equal text.
    EXPECT_EQ(lib.GetDLLinfo(), lib.GetDLLinfo());
    EXPECT_EQ(lib.GetFunctionList(), lib.GetFunctionList());
}

// Short inputs compare against what earlier calls left at ring positions
// 4078 to 4112: the stream may change, the data it decodes to may not.
TEST_F(Codec, ShortInputsDependOnEarlierCallsButAlwaysRestore)
{
    // 30 bytes is below the 35 at which leftovers stop mattering; the 40 of the history are above
    // it.
    const Bytes shortInput = Repeat('a', 30);
    const Bytes history = Repeat('a', 40);
    auto stream_of = [](const Encoded &e) { return Bytes(e.dst.begin(), e.dst.begin() + e.length); };

    Bytes fresh = stream_of(EncodeBytes(shortInput));
    Bytes history_stream = stream_of(EncodeBytes(history));
    Bytes after_encode = stream_of(EncodeBytes(shortInput));
    // Overwrites the ring's a's with b's, so that any a's the next encode meets were put there by
    // the decode.
    EncodeBytes(Repeat('b', 40));
    ASSERT_EQ(DecodeBytes(history_stream, history.size()).out, history);
    Bytes after_decode = stream_of(EncodeBytes(shortInput));

    // Only the encode's effect on the stream is required. after_decode need not differ from fresh,
    // just decode correctly.
    EXPECT_NE(after_encode, fresh);
    // Each stream is decoded over whatever ring the calls before it left, not the one it was
    // encoded with, so none may depend on stale bytes.
    for (const Bytes &stream : {fresh, after_encode, after_decode})
        EXPECT_EQ(DecodeBytes(stream, shortInput.size()).out, shortInput);
}

}  // namespace
