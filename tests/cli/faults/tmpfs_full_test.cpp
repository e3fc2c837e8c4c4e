// A disk that fills up: a small tmpfs mounted in a mount namespace of the
// test's own, where tessel-cli encodes and decodes until space or inodes
// run out. Skipped where mounting is not allowed (CI runs as root).
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sched.h>
#include <sys/mount.h>

namespace {

using namespace Texts;

constexpr size_t kNoiseSize = 120 * 1024;
constexpr size_t kRecordSize = 272 + kNoiseSize;  // stored raw

class TmpfsFullTest : public ::testing::Test {
protected:
    // Mounts a tmpfs of the given options on a fresh folder; the mount is
    // private to this process and its children and goes with them.
    void Mount(const std::string &options)
    {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace here";
        if (mount("tmpfs", disk_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        mounted_ = true;
    }

    void TearDown() override
    {
        if (mounted_)
            umount2(disk_.Path().c_str(), MNT_DETACH);
    }

    std::string On(const std::string &name) const { return disk_ / name; }

    // Three noise files of 120 KiB that are stored raw, and their records.
    void WriteInputs()
    {
        for (int i = 0; i < 3; i++)
            WriteBytes(On(names_[i]), NoiseData(kNoiseSize, static_cast<uint32_t>(10 + i)));
    }

    Bytes RecordOf(int i) const
    {
        TempFolder elsewhere;
        WriteBytes(elsewhere / names_[i], NoiseData(kNoiseSize, static_cast<uint32_t>(10 + i)));
        RunResult run = RunCli({"encode", elsewhere / names_[i]});
        EXPECT_EQ(run.exit_status, 0) << run.Describe();
        return ReadBytes(elsewhere / ("in" + std::to_string(i) + ".LZS"));
    }

    TempFolder disk_;
    bool mounted_ = false;
    const std::string names_[3] = {"in0.bin", "in1.bin", "in2.bin"};
};

// 512 KiB hold the three inputs and one output: the first file is packed,
// the others fail to write and leave their old packed files as they were.
// One at a time, since which file finds the space is a race between jobs.
TEST_F(TmpfsFullTest, SingleModeOnAFullDiskKeepsOldPackedFiles)
{
    Mount("size=512k");
    WriteInputs();
    WriteBytes(On("in1.LZS"), "old packed in1");
    Snapshot before = TakeSnapshot(disk_.Path());
    RunResult run = RunCli({"-j", "1", "encode", On("in0.bin"), On("in1.bin"), On("in2.bin")});

    Lines expected = {kRatioZero};
    expected.push_back(Written(On("in0.LZS")));
    for (const char *packed : {"in1.LZS", "in2.LZS"}) {
        expected.push_back(kRatioZero);
        Append(expected, SkippedFor(CannotWrite(On(packed)), On(packed), "No space left on device"));
    }
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    before["in0.LZS"] = RecordOf(0);
    EXPECT_EQ(Differences(before, TakeSnapshot(disk_.Path())), "");
}

// Jobs packing at the same time on a disk with room for one output: a job
// that runs out of room reports that its file cannot be written, and each
// packed file is either its old self or the new record, never a part.
// Which job gets the room, if any, is the scheduler's: three writers at
// once can share it out so that none of them finishes.
TEST_F(TmpfsFullTest, JobsOnAFullDiskKeepOldPackedFilesOrWriteWholeOnes)
{
    Mount("size=512k");
    WriteInputs();
    for (int i = 0; i < 3; i++)
        WriteBytes(On("in" + std::to_string(i) + ".LZS"), "old packed in" + std::to_string(i));
    Snapshot before = TakeSnapshot(disk_.Path());
    RunResult run = RunCli({"-j", "3", "encode", On("in0.bin"), On("in1.bin"), On("in2.bin")});

    Snapshot after = TakeSnapshot(disk_.Path());
    Lines expected;
    int written = 0;
    for (int i = 0; i < 3; i++) {
        std::string packed = "in" + std::to_string(i) + ".LZS";
        expected.push_back(kRatioZero);
        if (after[packed] == before[packed]) {
            Append(expected, Skipped(CannotWrite(On(packed))));
        } else {
            EXPECT_EQ(after[packed], RecordOf(i)) << packed;
            expected.push_back(Written(On(packed)));
            written++;
        }
        after.erase(packed);
        before.erase(packed);
    }
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_EQ(run.exit_status, written == 3 ? 0 : 1) << run.Describe();
    EXPECT_EQ(Differences(before, after), "") << "no temporary file is left";
}

// The merged file runs out of space in its second record: it keeps the first
// record whole and replaces the old merged file with that.
TEST_F(TmpfsFullTest, MergeModeOnAFullDiskKeepsWholeRecords)
{
    Mount("size=512k");
    WriteInputs();
    WriteBytes(On("all.lmf"), "old merged file");
    Snapshot before = TakeSnapshot(disk_.Path());
    RunResult run = RunCli({"encode", "--merge", On("all.lmf"), On("in0.bin"), On("in1.bin"), On("in2.bin")});

    Lines expected = {kRatioZero};
    expected.push_back(Written(On("all.lmf")));
    for (int i = 1; i < 3; i++) {
        expected.push_back(kRatioZero);
        Append(expected, Skipped(CannotWrite(On("all.lmf"))));
    }
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    before["all.lmf"] = RecordOf(0);
    EXPECT_EQ(Differences(before, TakeSnapshot(disk_.Path())), "");
}

// Unpacking a merged file of three raw records onto a disk with room for
// one: the first is written, the second fails and ends the walk, and the
// old files of both the second and third stay as they were.
TEST_F(TmpfsFullTest, DecodeOnAFullDiskKeepsOldFiles)
{
    Mount("size=512k");
    Bytes all = RecordOf(0) + RecordOf(1) + RecordOf(2);
    ASSERT_EQ(all.size(), 3 * kRecordSize);
    WriteBytes(On("all.lmf"), all);
    WriteBytes(On("in1.bin"), "old in1");
    WriteBytes(On("in2.bin"), "old in2");
    Snapshot before = TakeSnapshot(disk_.Path());
    RunResult run = RunCli({"decode", On("all.lmf")});

    Lines expected = {Written(On("in0.bin"))};
    Append(expected, Skipped(CannotWrite(On("in1.bin"))));
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    before["in0.bin"] = NoiseData(kNoiseSize, 10);
    EXPECT_EQ(Differences(before, TakeSnapshot(disk_.Path())), "");
}

// A record that unpacks to 3 MiB is written in place, its room taken
// before the codec fills it: on a disk without that room the record fails
// as any write does and the old file stays; with the room it is written.
TEST_F(TmpfsFullTest, ALargeRecordOnAFullDiskKeepsTheOldFile)
{
    Mount("size=3m");
    Bytes text = TextData(3 << 20, 7);
    TempFolder elsewhere;
    WriteBytes(elsewhere / "big.txt", text);
    ASSERT_EQ(RunCli({"encode", elsewhere / "big.txt"}).exit_status, 0);
    WriteBytes(On("big.LZS"), ReadBytes(elsewhere / "big.LZS"));
    WriteBytes(On("big.txt"), "old big");
    Snapshot before = TakeSnapshot(disk_.Path());
    RunResult full = RunCli({"decode", On("big.LZS")});
    EXPECT_TRUE(LogHas(full.Lines(), Skipped(CannotWrite(On("big.txt"))))) << full.Describe();
    EXPECT_EQ(full.exit_status, 1) << full.Describe();
    EXPECT_EQ(Differences(before, TakeSnapshot(disk_.Path())), "");

    ASSERT_EQ(mount(nullptr, disk_.Path().c_str(), nullptr, MS_REMOUNT, "size=8m"), 0);
    RunResult roomy = RunCli({"decode", On("big.LZS")});
    EXPECT_TRUE(LogHas(roomy.Lines(), {Written(On("big.txt"))})) << roomy.Describe();
    EXPECT_EQ(ReadBytes(On("big.txt")), text);
}

// No inode left: no output can even be created. Each file is reported as
// one that cannot be opened for writing, the merged file as not created,
// and nothing changes.
TEST_F(TmpfsFullTest, NoInodeLeftChangesNothing)
{
    // The root folder, the three inputs, the old outputs and the packed file.
    Mount("size=4m,nr_inodes=8");
    WriteInputs();
    WriteBytes(On("in0.LZS"), "old packed in0");
    WriteBytes(On("all.lmf"), "old merged file");
    WriteBytes(On("pack.lmf"), RecordOf(0) + RecordOf(1));
    WriteBytes(On("in1.bin.old"), "filler");
    ASSERT_FALSE(std::ofstream(On("one-more")).good()) << "the tmpfs still has inodes";
    Snapshot before = TakeSnapshot(disk_.Path());

    RunResult single = RunCli({"encode", On("in0.bin"), On("in1.bin")});
    Lines expected;
    for (const char *packed : {"in0.LZS", "in1.LZS"}) {
        expected.push_back(kRatioZero);
        Append(expected, Skipped(CannotOpen(On(packed))));
    }
    EXPECT_TRUE(LogHas(single.Lines(), expected)) << single.Describe();
    EXPECT_EQ(single.exit_status, 1);

    RunResult merge = RunCli({"encode", "--merge", On("all.lmf"), On("in0.bin"), On("in1.bin")});
    expected = {kMergeNotCreated};
    for (int i = 0; i < 2; i++) {
        expected.push_back(kRatioZero);
        Append(expected, Skipped(CannotWrite(On("all.lmf"))));
    }
    EXPECT_TRUE(LogHas(merge.Lines(), expected)) << merge.Describe();
    EXPECT_EQ(merge.exit_status, 1);

    RunResult decode = RunCli({"decode", On("pack.lmf")});
    EXPECT_TRUE(LogHas(decode.Lines(), Skipped(CannotOpen(On("in0.bin"))))) << decode.Describe();
    EXPECT_EQ(decode.exit_status, 1);
    EXPECT_EQ(Differences(before, TakeSnapshot(disk_.Path())), "");
}

}  // namespace
