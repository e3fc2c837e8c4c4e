#include "oracle_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>

OracleComparison::OracleComparison()
{
    oracle_.on_progress = [this] { oracle_counts_.push_back(oracle_.ProgressCount()); };
}

std::vector<int32_t> OracleComparison::TakeOracleCounts()
{
    std::vector<int32_t> counts;
    counts.swap(oracle_counts_);
    return counts;
}

OracleComparison::Bytes OracleComparison::CompareEncode(const Bytes &src)
{
    const uint32_t n = static_cast<uint32_t>(src.size());
    Bytes lib_dst(n + 4), oracle_dst(n + 4);
    uint32_t lib_len = 0, oracle_len = 0;
    lib.Encode(lib_dst.data(), &lib_len, src.data(), n);
    oracle_.Encode(oracle_dst.data(), &oracle_len, src.data(), n);
    EXPECT_EQ(lib_len, oracle_len);
    EXPECT_EQ(progress_.Take(), TakeOracleCounts());
    EXPECT_EQ(lib.GetProgressCount(), oracle_.ProgressCount());
    lib_dst.resize(lib_len);
    oracle_dst.resize(oracle_len);
    EXPECT_EQ(lib_dst, oracle_dst);
    return lib_dst;
}

void OracleComparison::CompareDecode(const Bytes &stream)
{
    const uint32_t n = static_cast<uint32_t>(stream.size());
    const size_t declared = n >= 4 ? lib.GetMaxDecoded(stream.data()) : 0;
    // Guard bytes behind the declared length show a write past it even
    // where no sanitizer watches.
    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xA5;
    Bytes lib_out(declared + kGuard, kGuardByte), oracle_out(declared);
    uint32_t lib_len = 0xFFFFFFFF, oracle_len = 0xFFFFFFFF;
    uint32_t lib_result = lib.Decode(lib_out.data(), &lib_len, stream.data(), n);
    uint32_t oracle_result = oracle_.Decode(oracle_out.data(), &oracle_len, stream.data(), n);
    EXPECT_EQ(Bytes(lib_out.begin() + long(declared), lib_out.end()), Bytes(kGuard, kGuardByte))
        << "written past the declared length";
    ASSERT_EQ(lib_result, oracle_result);
    EXPECT_EQ(lib_len, oracle_len);
    EXPECT_EQ(lib.GetProgressCount(), oracle_.ProgressCount());
    lib_out.resize(lib_result);
    oracle_out.resize(oracle_result);
    EXPECT_EQ(lib_out, oracle_out);

    // The library may notify while it runs; it must end as the
    // reference does: with one notification of n, or none after a failure.
    std::vector<int32_t> lib_counts = progress_.Take(), oracle_counts_now = TakeOracleCounts();
    EXPECT_TRUE(std::is_sorted(lib_counts.begin(), lib_counts.end()));
    for (int32_t count : lib_counts)
        EXPECT_LE(uint32_t(count), n);
    bool lib_ended = !lib_counts.empty() && uint32_t(lib_counts.back()) == n;
    bool oracle_ended = !oracle_counts_now.empty();
    EXPECT_EQ(lib_ended, oracle_ended);
    if (oracle_ended) {
        EXPECT_EQ(oracle_counts_now, std::vector<int32_t>{int32_t(n)});
    }
}

// A stream whose one match copies the positions before anything is written
// there reads them out, and writes each back as it was.
void OracleComparison::CompareRingLeft()
{
    const Bytes probe = {18, 0, 0, 0, 0x00, 0xEE, 0xFF};
    Bytes lib_out(18), oracle_out(18);
    uint32_t lib_len = 0, oracle_len = 0;
    lib.Decode(lib_out.data(), &lib_len, probe.data(), uint32_t(probe.size()));
    oracle_.Decode(oracle_out.data(), &oracle_len, probe.data(), uint32_t(probe.size()));
    EXPECT_EQ(lib_out, oracle_out) << "ring left behind";
    progress_.Take();
    TakeOracleCounts();
}

void OracleComparison::CompareEncodeAndRing(const Bytes &src)
{
    CompareEncode(src);
    CompareRingLeft();
}
