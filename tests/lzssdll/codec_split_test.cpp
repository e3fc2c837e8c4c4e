// Encode on several cores against the plain reference coder. Small
// segments and warm-ups (LZSS_SPLIT) make the workers' trees differ from the
// true ones at many checkpoints, so that every way of joining their codes
// runs: adoption at a segment's start, adoption after a later checkpoint,
// coding on alone where the parses never meet, and giving the workers up
// on data whose trees never converge.
#include "oracle_comparison.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <vector>

namespace {

using Bytes = OracleComparison::Bytes;

Bytes AsBytes(const std::string &s) { return Bytes(s.begin(), s.end()); }

struct DataCase {
    const char *name;
    std::string data;
};

std::vector<DataCase> Inputs()
{
    return {
        {"text", TextData(120000, 3)},
        {"short runs", RunsData(100000, 4)},
        {"two symbols", TwoSymbolData(80000, 5)},
        {"period 4095", PeriodicData(70000, 4095, 6)},
        {"period 4096", PeriodicData(70000, 4096, 7)},
        {"long runs", std::string(50000, 'a') + TextData(20000, 8) + std::string(30000, 'b')},
        {"converging again", TextData(30000, 9) + TwoSymbolData(20000, 9) +
                                 PeriodicData(30000, 4096, 9) + TextData(40000, 10)},
        {"noise", NoiseData(60000, 11)},
        {"failing late", TextData(20000, 12) + NoiseData(60000, 12)},
    };
}

// LZSS_SPLIT: smallest input split, segment, warm-up, checkpoint step and,
// when given, how far a worker codes on into the next segment.
const char *const kSplits[] = {
    "35,2000,0,1",       // no warm-up: trees differ, the workers are given up
    "35,3000,5000,256",  // as many nodes as the true trees, often shaped otherwise
    "35,6000,20000,512", // later checkpoints and parses that take long to meet
    "35,700,4200,64",    // many short segments
    "35,8000,40000,512", // trees equal at most checkpoints
};

class SplitEncode : public ::testing::TestWithParam<int>, protected OracleComparison {
protected:
    void SetUp() override { setenv("LZSS_THREADS", std::to_string(GetParam()).c_str(), 1); }
    void TearDown() override
    {
        unsetenv("LZSS_THREADS");
        unsetenv("LZSS_SPLIT");
    }

    // The ring bytes an Encode leaves for the next call, read out, and
    // short inputs, whose codes depend on them.
    void CompareWhatIsLeft()
    {
        CompareRingLeft();
        for (size_t size : {1, 5, 20, 34})
            CompareEncode(AsBytes(TextData(size, uint32_t(size))));
    }
};

TEST_P(SplitEncode, SmallSegmentsGiveThePlainCodersStreams)
{
    for (const DataCase &input : Inputs()) {
        for (const char *split : kSplits) {
            SCOPED_TRACE(std::string(input.name) + ", LZSS_SPLIT=" + split);
            setenv("LZSS_SPLIT", split, 1);
            CompareEncode(AsBytes(input.data));
            CompareWhatIsLeft();
            if (HasFailure())
                return;
        }
    }
}

// Without warm-up, and sometimes with one, a worker's trees equal the true
// ones right after the string at a checkpoint has entered them, while the
// match that insert found (in trees that were not compared) differs: inside
// a run of one byte the trees hold a single node either way. The code at
// the checkpoint itself is then not the worker's to give.
TEST_P(SplitEncode, TreesEqualAfterACheckpointProveOnlyTheCodesAfterIt)
{
    const struct {
        const char *name;
        std::string data;
        const char *split;
    } cases[] = {
        {"zeros", std::string(153788, '\0'), "35,2978,0,1234"},
        {"spaces", std::string(40000, ' '), "35,1000,0,1"},
        {"text between runs", std::string(9000, 'x') + TextData(9000, 16) + std::string(9000, 'y'),
         "35,1200,0,8"},
        // The worker before codes on into the next segment and proves its
        // trees there: the same holds for that proof.
        // Codes of 18 zeros from offset 1 on: the second segment starts at one.
        {"zeros, proven by the worker before", std::string(2989 * 51, '\0'), "35,2989,0,1234,3000"},
        {"spaces, proven by the worker before", std::string(40000, ' '), "35,1000,0,1,400"},
        {"text between runs, proven by the worker before",
         std::string(9000, 'x') + TextData(9000, 16) + std::string(9000, 'y'), "35,1200,0,8,2000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", LZSS_SPLIT=" + c.split);
        setenv("LZSS_SPLIT", c.split, 1);
        CompareEncode(AsBytes(c.data));
        CompareWhatIsLeft();
    }
}

// Split settings drawn at random (the same ones every run) over data whose
// trees converge fast, slowly or never.
TEST_P(SplitEncode, RandomSettingsGiveThePlainCodersStreams)
{
    const std::string data[] = {
        std::string(30000, '\0'),
        std::string(20000, ' ') + TextData(10000, 17),
        RunsData(30000, 18),
        TextData(30000, 19),
        TwoSymbolData(20000, 20) + std::string(10000, 'a'),
    };
    std::mt19937 random(21);
    auto below = [&random](uint32_t n) { return uint32_t(random() % n); };
    for (int i = 0; i < 60; i++) {
        const uint32_t warm_ups[] = {0, 1 + below(17), 1 + below(4200), below(30000)};
        std::string split = "35," + std::to_string(36 + below(5000)) + "," +
                            std::to_string(warm_ups[below(4)]) + "," + std::to_string(1 + below(3000));
        if (below(2) == 0) {
            split += ',';
            split += std::to_string(below(8000));
        }
        const std::string &input = data[below(std::size(data))];
        SCOPED_TRACE("setting " + std::to_string(i) + ", LZSS_SPLIT=" + split);
        setenv("LZSS_SPLIT", split.c_str(), 1);
        CompareEncode(AsBytes(input));
        if (HasFailure())
            return;
    }
    CompareWhatIsLeft();
}

TEST_P(SplitEncode, InputsAroundTheSmallestSplitInput)
{
    setenv("LZSS_SPLIT", "100,40,4200,16", 1);
    for (size_t size : {34, 35, 79, 80, 99, 100, 101, 160, 5000}) {
        SCOPED_TRACE("size " + std::to_string(size));
        CompareEncode(AsBytes(TextData(size, uint32_t(size))));
        CompareWhatIsLeft();
    }
}

TEST_P(SplitEncode, DefaultPlanOnALargeInput)
{
    std::string data = TextData(3 << 20, 13) + RunsData(1 << 20, 13) + NoiseData(1 << 19, 13);
    CompareEncode(AsBytes(data));
    CompareWhatIsLeft();
}

// The default plan at the smallest input it splits, and on either side.
TEST_P(SplitEncode, DefaultPlanAroundTwoMiB)
{
    const std::string data = TextData(3 << 19, 22) + RunsData(1 << 20, 22);
    for (size_t size : {(size_t{2} << 20) - 1, size_t{2} << 20, (size_t{2} << 20) + 4097}) {
        SCOPED_TRACE("size " + std::to_string(size));
        CompareEncode(AsBytes(data.substr(0, size)));
        CompareWhatIsLeft();
    }
}

#ifndef _WIN32  // counts the threads /proc lists
// Threads of this process, as /proc lists them, at the callback's busiest.
size_t most_threads;
void CountThreads()
{
    size_t count = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        count++;
    most_threads = std::max(most_threads, count);
}

TEST_P(SplitEncode, InputsFromTwoMiBRunOnSeveralThreads)
{
    lib.RegisterProgressEvent(CountThreads);
    auto threads_while_encoding = [this](size_t size) {
        const Bytes src = AsBytes(TextData(size, 23));
        Bytes dst(size + 4);
        uint32_t len = 0;
        most_threads = 0;
        lib.Encode(dst.data(), &len, src.data(), uint32_t(size));
        return most_threads;
    };
    const size_t alone = threads_while_encoding((size_t{2} << 20) - 1);
    const size_t split = threads_while_encoding(size_t{2} << 20);
    if (GetParam() == 1)
        EXPECT_EQ(split, alone);
    else
        EXPECT_GT(split, alone);
}
#endif

#ifndef _WIN32  // a child process under an address space limit
// Progress counts of an Encode in a child whose memory is nearly used up:
// kept in static storage, as an allocation could fail there.
int32_t (*child_count)(void);
int32_t child_counts[1024];
size_t child_count_total;

void RecordChildCount()
{
    if (child_count_total < std::size(child_counts))
        child_counts[child_count_total] = child_count();
    child_count_total++;
}

rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * rlim_t(sysconf(_SC_PAGESIZE));
}

// With the address space limited to what is in use plus a little more, the
// split's memory or some or all of its threads are not to be had: Encode
// gives the same stream, length and progress all the same.
TEST_P(SplitEncode, ShortMemoryOrThreadsGiveTheSameResult)
{
#ifdef TESSEL_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory does not run under an address space limit";
#endif
    setenv("LZSS_SPLIT", "35,20000,8000,256", 1);
    const Bytes src = AsBytes(TextData(200000, 14) + RunsData(100000, 14));
    const uint32_t n = uint32_t(src.size());
    PlainLzss oracle;
    std::vector<int32_t> expected_counts;
    oracle.on_progress = [&] { expected_counts.push_back(oracle.ProgressCount()); };
    Bytes expected(n + 4);
    uint32_t expected_len = 0;
    oracle.Encode(expected.data(), &expected_len, src.data(), n);
    ASSERT_LE(expected_counts.size(), std::size(child_counts));
    expected.resize(expected_len);

    for (rlim_t extra = 0; extra <= rlim_t(12) << 20; extra += 256 << 10) {
        SCOPED_TRACE("address space in use + " + std::to_string(extra >> 10) + " KiB");
        Bytes dst(n + 4);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            child_count = lib.GetProgressCount;
            lib.RegisterProgressEvent(RecordChildCount);
            rlim_t limit = AddressSpaceInUse() + extra;
            struct rlimit rl = {limit, limit};
            setrlimit(RLIMIT_AS, &rl);
            uint32_t len = 0;
            lib.Encode(dst.data(), &len, src.data(), n);
            bool same = len == expected_len && std::memcmp(dst.data(), expected.data(), len) == 0 &&
                        child_count_total == expected_counts.size() &&
                        std::equal(expected_counts.begin(), expected_counts.end(), child_counts);
            _exit(same ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

#endif

INSTANTIATE_TEST_SUITE_P(Threads, SplitEncode, ::testing::Values(1, 2, 3, 8),
                         [](const auto &info) { return std::to_string(info.param); });

}  // namespace
