// How a batch is split for -j: which files must stay together in one
// process, and which batches must stay whole.
#include "BatchPlan.h"
#include "BatchRuns.h"
#include "RingDependence.h"
#include "packing_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The runs as plain pairs, which compare with the literals of the tests. The end is the index
// after the run's last file: {1, 5} holds files 1 to 4.
std::vector<std::pair<size_t, size_t>> Bounds(const std::vector<FileRun> &runs)
{
    std::vector<std::pair<size_t, size_t>> bounds;
    for (const FileRun &run : runs)
        bounds.emplace_back(run.first, run.end);
    return bounds;
}

// Gives each test a folder of its own and writes real files into it, since the plans depend on
// sizes, links and targets found on disk.
class BatchPlan : public ::testing::Test {
protected:
    // Returns the full path, so that a plan does not depend on the working folder. A name such as
    // "real/x.txt" needs its folder made beforehand.
    std::string File(const std::string &name, const Bytes &contents)
    {
        WriteBytes(folder_ / name, contents);
        return (folder_ / name).string();
    }

    // Must stand before folder_, which is initialized from it: members are built in the order of
    // their declaration.
    TempFolder temp_;
    const fs::path folder_ = temp_.Path();
};

// A file under 35 bytes is coded against what the file before it left in
// the ring, and so is one that will not be read at all: both stay with the
// file before them. The first file opens a run whatever it is.
TEST_F(BatchPlan, EncodeRunsStartAtFilesCodedOnTheirOwn)
{
    // The digit in each name is its index in the list, to be read against the bounds below. 35 and
    // 34 bytes stand on the two sides of the limit: big1 opens a run, short2 joins it.
    std::vector<std::string> files{File("short0", "abc"),
                                   File("big1", TextData(35)),
                                   File("short2", Bytes(34, 'a')),
                                   File("empty3", ""),
                                   folder_ / "missing4",
                                   File("big5", TextData(1000)),
                                   File("big6", NoiseData(500))};
    fs::create_directory(folder_ / "folder7");
    files.push_back(folder_ / "folder7");
    // Opening a pipe that has no writer for reading would block, so the planner has to tell what
    // it is without such an open.
    mkfifo((folder_ / "fifo8").c_str(), 0644);
    files.push_back(folder_ / "fifo8");
    files.push_back(File("big9", TextData(100)));
    // big1 takes short2, empty3 and missing4 with it, which gives {1, 5}; big6 takes the folder
    // and the pipe, which gives {6, 9}.
    EXPECT_EQ(Bounds(PlanEncodeRuns(files, {})),
              (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 5}, {5, 6}, {6, 9}, {9, 10}}));

    // A target kept as it stands leaves its input unread.
    WriteBytes(folder_ / "big5.LZS", "old");
    // big5.LZS now exists, so big5 goes unread and no longer opens a run: {1, 5} and {5, 6} become
    // {1, 6}.
    BatchOptions keep;
    keep.keep_existing = true;
    EXPECT_EQ(Bounds(PlanEncodeRuns(files, keep)),
              (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 6}, {6, 9}, {9, 10}}));
}

TEST_F(BatchPlan, EncodeBatchesWhoseFilesTouchStayWhole)
{
    // Inputs of 100 bytes would each open a run of their own, so an empty plan below can only come
    // from files that touch.
    std::string a = File("a.txt", TextData(100)), b = File("b.txt", TextData(100));
    fs::create_directory(folder_ / "real");
    // The link's target is relative to the link's own folder. real/x.txt and link/x.bin therefore
    // both pack to the one file real/x.LZS.
    fs::create_directory_symlink("real", folder_ / "link");
    std::string in_real = File("real/x.txt", TextData(100));
    // c.txt packs to c.LZS, which is a.txt under another name; comparing paths alone would not
    // show it.
    fs::create_hard_link(a, folder_ / "c.LZS");
    const std::vector<std::pair<const char *, std::vector<std::string>>> interacting = {
        {"a target that is another input", {a, b, File("a.LZS", "old")}},
        {"a target that is an earlier input", {File("b.LZS", "old"), b}},
        {"two inputs, one target", {a, b, File("a.bin", TextData(100))}},
        {"one file under two spellings", {a, b, folder_ / "." / "a.txt"}},
        {"one folder under two names", {in_real, b, File("link/x.bin", TextData(100))}},
        {"a target that is a hard link of another input", {File("c.txt", TextData(100)), a}},
    };
    // An empty plan means that the batch is not split.
    for (const auto &[what, files] : interacting)
        EXPECT_TRUE(PlanEncodeRuns(files, {}).empty()) << what;

    // The name d.LZS gives d.LZS again as its target, so input and target are one file and the
    // three inputs still make three runs.
    std::string packed = File("d.LZS", TextData(100));
    EXPECT_EQ(PlanEncodeRuns({a, packed, b}, {}).size(), 3u) << "a file whose target is itself touches no other";
    EXPECT_EQ(PlanEncodeRuns({a, a}, {}).size(), 0u) << "a file listed twice is written twice";
}

TEST_F(BatchPlan, DecodeBatchesWhoseTargetsTouchStayWhole)
{
    std::string one = File("one.LZS", MakeRecord({"one.txt", "1", 0}));
    // The record again.txt is there for three.LZS below, which stores one of the same name; with
    // one.LZS alone nothing clashes.
    std::string two = File("two.LZS", MakeRecord({"two.txt", "2", 0}) + MakeRecord({"again.txt", "2", 0}));
    EXPECT_EQ(PlanDecodeRuns({one, two}, {}).runs.size(), 2u);
    std::string same_name = File("three.LZS", MakeRecord({"x", "3", 0}) + MakeRecord({"again.txt", "3", 0}));
    EXPECT_TRUE(PlanDecodeRuns({one, two, same_name}, {}).runs.empty()) << "two records, one target";
    // Unpacking four.LZS would write one.LZS, which is also an input, so the order of the two
    // matters.
    std::string later = File("four.LZS", MakeRecord({"one.LZS", "4", 0}));
    EXPECT_TRUE(PlanDecodeRuns({later, one}, {}).runs.empty()) << "a record that replaces a listed file";
    std::string twice = File("five.LZS", MakeRecord({"five.txt", "5", 0}) + MakeRecord({"five.txt", "5", 0}));
    EXPECT_EQ(PlanDecodeRuns({one, twice}, {}).runs.size(), 2u) << "records of one packed file stay in its run";

    fs::create_directory(folder_ / "out");
    fs::create_directory(folder_ / "sub");
    BatchOptions into_folder;
    into_folder.output_folder = folder_ / "out";
    // Without an output folder the records land beside their packed files, as one.txt and
    // sub/one.txt, and do not meet. With it, both lose that difference.
    std::string other = File("sub/other.LZS", MakeRecord({"one.txt", "6", 0}));
    EXPECT_EQ(PlanDecodeRuns({one, other}, {}).runs.size(), 2u);
    EXPECT_TRUE(PlanDecodeRuns({one, other}, into_folder).runs.empty()) << "both records go to out/one.txt";
}

TEST_F(BatchPlan, DecodeCountsTheRecordsAndWhatTheyUnpackTo)
{
    // The payload of b is a stream whose first four bytes, low byte first, declare 0x00010000 =
    // 65536 bytes; the plan counts that figure. The record named ".." ends the walk, so neither it
    // nor its one byte is counted.
    std::string packed = File("all.lmf", MakeRecord({"a", "12345", 0}) +
                                             MakeRecord({"b", Bytes("\x00\x00\x01\x00\x00\x00\x00", 7)}) +
                                             MakeRecord({"c", "", 0}) + MakeRecord({"..", "x", 0}));
    DecodePlan plan = PlanDecodeRuns({packed, File("raw.LZS", MakeRecord({"d", "678", 0}))}, {});
    EXPECT_EQ(plan.records, 4u) << "the walk stops at the blank name";
    EXPECT_EQ(plan.unpacked_bytes, 5u + 65536u + 0u + 3u);
    // The sum is 5 + 65536 + 0 + 3 = 65544 bytes in 4 records, or 16386 a record. The batch is
    // split with that figure as the third argument and stays whole with one more.
    EXPECT_EQ(PlanDecodeRuns({packed, File("raw.LZS", MakeRecord({"d", "678", 0}))}, {}, 16386).runs.size(), 2u);
    EXPECT_TRUE(PlanDecodeRuns({packed, File("raw.LZS", MakeRecord({"d", "678", 0}))}, {}, 16387).runs.empty());
}

TEST_F(BatchPlan, DecodeBatchWithAStreamThatReadsEarlierCallsStaysWhole)
{
    std::string plain = File("plain.LZS", MakeRecord({"plain.txt", Bytes("\x03\x00\x00\x00\x07xyz", 8)}));
    // The flag byte 00 makes the first item a match, and ee f2 asks for 5 bytes from position
    // 4078, before this stream has written any. The record raw.txt holds the same bytes marked as
    // raw.
    std::string fetching = File("fetch.LZS", MakeRecord({"fetch.txt", Bytes("\x05\x00\x00\x00\x00\xee\xf2", 7)}));
    std::string raw = File("raw.LZS", MakeRecord({"raw.txt", Bytes("\x05\x00\x00\x00\x00\xee\xf2", 7), 0}));
    EXPECT_EQ(PlanDecodeRuns({plain, raw}, {}).runs.size(), 2u) << "a raw payload is no stream";
    EXPECT_TRUE(PlanDecodeRuns({plain, fetching}, {}).runs.empty());
}

// The bytes of a literal, NULs included.
template <size_t N>
Bytes B(const char (&bytes)[N])
{
    // N counts the literal's closing NUL, which is left out.
    return Bytes(bytes, N - 1);
}

// Puts the declared size before the items, low byte first: 20 becomes 14 00 00 00. It need not
// agree with what the items give, which the cases below make use of.
Bytes Stream(uint32_t declared, const Bytes &items)
{
    Bytes stream(4, '\0');
    for (int k = 0; k < 4; k++)
        stream[static_cast<size_t>(k)] = static_cast<char>(declared >> (8 * k));
    return stream + items;
}

bool ReadsEarlierRing(const Bytes &stream)
{
    return StreamReadsEarlierRing(reinterpret_cast<const uint8_t *>(stream.data()), stream.size());
}

// Position 4078 is where the first output byte goes; 0xEE 0xF? points there.
TEST(RingDependence, StreamsThatFetchWhatTheyHaveNotWritten)
{
    // In a flag byte the lowest bit comes first, 1 for a literal and 0 for a match. A match ee ff
    // means position 0xfee = 4078 and 15 + 3 = 18 bytes. Literals are split after a hex escape
    // because letters such as a, b and c would be read as more of its digits.
    const std::vector<std::tuple<const char *, Bytes, bool>> cases = {
        {"literals only", Stream(3, B("\x07" "abc")), false},
        {"a match into the spaces", Stream(7, B("\x00\x00\x04")), false},
        {"the first item fetches 4078", Stream(5, B("\x00\xee\xf2")), true},
        {"a match over its own output", Stream(20, B("\x05" "a\xee\xff" "a")), false},
        {"one byte past the output", Stream(8, B("\x03" "ab\xf0\xf2")), true},
        {"position 4095 before 18 bytes", Stream(40, B("\x01" "a\xff\xf0")), true},
        {"after 18 bytes every position is written",
         Stream(40, B("\xff" "abcdefgh\xff" "ijklmnop\x03" "qr\xff\xf0")), false},
        {"the stream ends before the fetch", Stream(9, B("\x01" "a\xee")), false},
        {"the declared size ends the output first", Stream(1, B("\x01" "a\xef\xf0")), false},
        {"too short for a prefix", Bytes("\x05\x00", 2), false},
    };
    for (const auto &[what, stream, expected] : cases)
        EXPECT_EQ(ReadsEarlierRing(stream), expected) << what;
}

// What a worker started anew is told of the batch comes through whole,
// names with spaces, line ends and non-ASCII letters among them; bytes that
// are cut short or that name runs past the files are refused.
TEST(BatchRuns, ComeThroughToAWorkerAsPlanned)
{
    BatchRuns planned;
    planned.files = {"a b.txt", "line\nend", "dir/\xc3\xa9t\xc3\xa9.txt", ""};
    planned.runs = {{0, 2}, {2, 3}, {3, 4}};
    planned.workers = 3;
    const std::string bytes = PackBatchRuns(planned);
    std::optional<BatchRuns> told = UnpackBatchRuns(bytes);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->files, planned.files);
    EXPECT_EQ(Bounds(told->runs), Bounds(planned.runs));
    EXPECT_EQ(told->workers, 3);

    // There are four files, so a run {4, 5} starts just past the last one. It packs without
    // complaint and has to be refused on unpacking.
    BatchRuns past_the_files = planned;
    past_the_files.runs.push_back({4, 5});
    for (const std::string &broken : {bytes.substr(0, bytes.size() - 1), bytes + "x", std::string("3 1"),
                                      PackBatchRuns(past_the_files)})
        EXPECT_FALSE(UnpackBatchRuns(broken).has_value()) << broken;
}

}  // namespace

namespace {

class RingSetterTest : public PackingTest {};

}  // namespace

// A coded input and its setter leave the same ring: the short inputs coded
// after either come out the same, where other predecessors change some of
// them (few short inputs are sensitive to the ring: many are tried).
TEST_F(RingSetterTest, LeavesTheRingTheCodedInputLeft)
{
    // Probes of 16 to 20 bytes are short enough to be coded against the ring that the input before
    // them left.
    std::vector<Bytes> probes;
    for (uint32_t k = 0; k < 150; k++)
        probes.push_back(ScatterData(16 + k % 5, 100 + k));
    // The predecessor is coded again before each probe, because coding a probe changes the ring
    // too. The "|" keeps the outputs apart, so that bytes moving from one to the next cannot go
    // unseen.
    auto after = [&](const Bytes &predecessor) {
        Bytes seen;
        for (const Bytes &probe : probes) {
            Compress(predecessor);
            seen += Compress(probe) + "|";
        }
        return seen;
    };
    // Without this check the comparison below could pass merely because no probe reacts to the
    // ring.
    ASSERT_NE(after(ScatterData(130, 1)), after(ScatterData(130, 2))) << "the probes do not see the ring";
    // One size below the ring's 4096 bytes, one a little over it (4146) and one that goes round it
    // three times (12295).
    for (size_t size : {130u, 4096u + 50u, 3u * 4096u + 7u}) {
        SCOPED_TRACE(size);
        for (uint32_t seed = 1; seed <= 2; seed++) {
            Bytes input = ScatterData(size, seed);
            ASSERT_FALSE(Compress(input).empty()) << "the setter is for inputs that were coded whole";
            Bytes setter = RingSetter(reinterpret_cast<const uint8_t *>(input.data()), input.size());
            // The setter has the same length for an input of 130 bytes as for one of 12295.
            ASSERT_EQ(setter.size(), static_cast<size_t>(kSelfContainedInput));
            EXPECT_EQ(after(setter), after(input));
        }
    }
}
