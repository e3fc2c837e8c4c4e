// Encode and Decode run one call at a time: a call that starts while
// another is running is refused, and the running call is unharmed.
#include "fresh_library.h"
#include "plain_lzss.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes Text(size_t n)
{
    static const char words[] = "the quick brown fox jumps over the lazy dog, ";
    Bytes text(n);
    for (size_t i = 0; i < n; i++)
        text[i] = uint8_t(words[(i * 7 + i / 97) % (sizeof words - 1)]);
    return text;
}

Bytes OracleStream(const Bytes &src)
{
    PlainLzss oracle;
    Bytes dst(src.size() + 4);
    uint32_t length = 0;
    oracle.Encode(dst.data(), &length, src.data(), uint32_t(src.size()));
    dst.resize(length);
    return dst;
}

// Encodes src through lib; the stream, or nothing when dst_len came back 0.
Bytes LibraryStream(FreshLibrary &lib, const Bytes &src)
{
    Bytes dst(src.size() + 4, 0xCC);
    uint32_t length = 0xDEADBEEF;
    lib.Encode(dst.data(), &length, src.data(), uint32_t(src.size()));
    dst.resize(length == 0xDEADBEEF ? 0 : length);
    return dst;
}

// What the calls made from inside the progress callback returned.
struct NestedCalls {
    FreshLibrary *lib = nullptr;
    int calls = 0;
    int encodes_refused = 0;
    int decodes_refused = 0;
    bool touched_buffers = false;
};
NestedCalls nested;

void CallCoderFromCallback()
{
    nested.calls++;
    const Bytes src = Text(100);
    Bytes dst(src.size() + 4, 0xCC);
    uint32_t length = 0xDEADBEEF;
    nested.lib->Encode(dst.data(), &length, src.data(), uint32_t(src.size()));
    nested.encodes_refused += length == 0;
    nested.touched_buffers |= dst != Bytes(src.size() + 4, 0xCC);

    const Bytes stream = OracleStream(src);
    Bytes out(src.size(), 0xCC);
    length = 0xDEADBEEF;
    uint32_t produced = nested.lib->Decode(out.data(), &length, stream.data(), uint32_t(stream.size()));
    nested.decodes_refused += produced == 0 && length == 0;
    nested.touched_buffers |= out != Bytes(src.size(), 0xCC);
}

TEST(OneCallAtATime, CallsFromInsideTheCallbackAreRefusedAndTheRunningCallIsUnharmed)
{
    FreshLibrary lib;
    nested = NestedCalls{&lib};
    lib.RegisterProgressEvent(CallCoderFromCallback);
    const Bytes src = Text(50000);
    const Bytes stream = LibraryStream(lib, src);
    EXPECT_EQ(stream, OracleStream(src));

    Bytes out(src.size());
    uint32_t length = 0;
    EXPECT_EQ(lib.Decode(out.data(), &length, stream.data(), uint32_t(stream.size())), src.size());
    EXPECT_EQ(out, src);
    lib.RegisterProgressEvent(nullptr);

    ASSERT_GT(nested.calls, 2);
    EXPECT_EQ(nested.encodes_refused, nested.calls);
    EXPECT_EQ(nested.decodes_refused, nested.calls);
    EXPECT_FALSE(nested.touched_buffers);
}

// While one thread is inside Encode (held in its progress callback), a
// call from another thread is refused; once the first call has ended, the
// other thread's call goes through, and both streams are right.
struct HeldCall {
    std::atomic<bool> inside{false}, other_tried{false};
};
HeldCall held;

// Waits for the flag by looking at it again and again: the C++ runtime of
// the Windows build can lose the wake-up of an atomic's wait() and leave
// the waiter asleep for good.
void AwaitFlag(const std::atomic<bool> &flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

void HoldUntilTheOtherThreadTried()
{
    if (held.inside.exchange(true))
        return;
    AwaitFlag(held.other_tried);
}

TEST(OneCallAtATime, ACallFromAnotherThreadIsRefusedWhileOneRuns)
{
    FreshLibrary lib;
    const Bytes big = Text(200000), small = Text(3000);
    Bytes refused_stream, later_stream;
    held.inside = false;
    held.other_tried = false;
    lib.RegisterProgressEvent(HoldUntilTheOtherThreadTried);

    std::thread other([&] {
        AwaitFlag(held.inside);
        refused_stream = LibraryStream(lib, small);
        held.other_tried = true;
    });
    const Bytes big_stream = LibraryStream(lib, big);
    other.join();
    later_stream = LibraryStream(lib, small);
    lib.RegisterProgressEvent(nullptr);

    ASSERT_TRUE(held.other_tried);
    EXPECT_TRUE(refused_stream.empty());
    EXPECT_EQ(big_stream, OracleStream(big));
    EXPECT_EQ(later_stream, OracleStream(small));
}

TEST(OneCallAtATime, GetMaxEncodedNeverOverflows)
{
    FreshLibrary lib;
    const struct {
        int32_t n, bound;
    } cases[] = {{0, 4},           {20, 24},          {2147483643, INT32_MAX},
                 {2147483644, -1}, {INT32_MAX, -1},   {-1, -1},
                 {INT32_MIN, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(lib.GetMaxEncoded(c.n), c.bound) << "n = " << c.n;
}

}  // namespace
