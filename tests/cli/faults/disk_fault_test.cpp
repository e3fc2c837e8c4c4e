// Writes that fail part-way: tessel-cli runs with RLIMIT_FSIZE set (and
// SIGXFSZ ignored), so that every write past the limit fails, for encode in
// both modes and for decode. For each limit the test knows which outputs fit
// and checks that those are written whole, that every other file that stood
// before is byte for byte as it was, that no temporary file is left, that
// the log lines are those of a failed write, and the exit status.
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

namespace {

using namespace Texts;

struct Input {
    std::string name;
    Bytes data;
};

// Compressed, raw, empty and compressed again, of different sizes.
const std::vector<Input> &Inputs()
{
    static const std::vector<Input> inputs = {
        {"alpha.txt", TextData(40000, 1)},
        {"noise.bin", NoiseData(12000, 2)},
        {"empty", ""},
        {"beta.txt", TextData(9000, 3)},
    };
    return inputs;
}

std::string PackedNameOf(const std::string &name)
{
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".LZS";
}

class DiskFaultTest : public ::testing::TestWithParam<rlim_t> {
protected:
    void SetUp() override
    {
        // The records the inputs pack to, from a run without a limit.
        TempFolder reference;
        std::vector<std::string> arguments = {"encode"};
        for (const Input &input : Inputs()) {
            WriteBytes(reference / input.name, input.data);
            arguments.push_back(reference / input.name);
        }
        RunResult run = RunCli(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.Describe();
        for (const Input &input : Inputs())
            records_.push_back(ReadBytes(reference / PackedNameOf(input.name)));
    }

    bool Fits(size_t size) const { return size <= GetParam(); }
    bool Raw(size_t i) const { return records_[i][6] == 0; }
    RunOptions Limit() const
    {
        RunOptions limits = CliOptions();
        limits.file_size = GetParam();
        return limits;
    }

    TempFolder work_;
    std::vector<Bytes> records_;
};

// Each file's .LZS is written when it fits under the limit; otherwise the
// old .LZS, or none, stays.
TEST_P(DiskFaultTest, SingleModeWritesWhatFitsAndKeepsEveryOldPackedFile)
{
    std::vector<std::string> arguments = {"encode"};
    for (const Input &input : Inputs()) {
        WriteBytes(work_ / input.name, input.data);
        arguments.push_back(work_ / input.name);
    }
    for (const char *old : {"alpha.LZS", "empty.LZS", "beta.LZS"})
        WriteBytes(work_ / old, std::string("old contents of ") + old);
    Snapshot expected = TakeSnapshot(work_.Path());

    Lines lines;
    bool any_failed = false;
    for (size_t i = 0; i < Inputs().size(); i++) {
        std::string packed = PackedNameOf(Inputs()[i].name);
        if (Raw(i))
            lines.push_back(kRatioZero);
        if (Fits(records_[i].size())) {
            lines.push_back(Written(work_ / packed));
            expected[packed] = records_[i];
        } else {
            Append(lines, Skipped(CannotWrite(work_ / packed)));
            any_failed = true;
        }
    }
    RunResult run = RunCli(arguments, Limit());
    EXPECT_TRUE(LogHas(run.Lines(), lines)) << run.Describe();
    EXPECT_EQ(run.exit_status, any_failed ? 1 : 0) << run.Describe();
    EXPECT_EQ(Differences(expected, TakeSnapshot(work_.Path())), "");
}

// The merged file takes the old one's place only with whole records: the
// ones that fitted before the first failed write. With none, the old file
// stays.
TEST_P(DiskFaultTest, MergeModeKeepsWholeRecordsOrTheOldMergedFile)
{
    std::vector<std::string> arguments = {"encode", "--merge", work_ / "all.lmf"};
    for (const Input &input : Inputs()) {
        WriteBytes(work_ / input.name, input.data);
        arguments.push_back(work_ / input.name);
    }
    WriteBytes(work_ / "all.lmf", "the merged file of an earlier batch");
    Snapshot expected = TakeSnapshot(work_.Path());

    Lines lines;
    Bytes merged;
    bool failed = false;
    for (size_t i = 0; i < Inputs().size(); i++) {
        if (Raw(i))
            lines.push_back(kRatioZero);
        failed = failed || !Fits(merged.size() + records_[i].size());
        if (failed) {
            Append(lines, Skipped(CannotWrite(work_ / "all.lmf")));
        } else {
            lines.push_back(Written(work_ / "all.lmf"));
            merged += records_[i];
        }
    }
    if (!merged.empty())
        expected["all.lmf"] = merged;
    RunResult run = RunCli(arguments, Limit());
    EXPECT_TRUE(LogHas(run.Lines(), lines)) << run.Describe();
    EXPECT_EQ(run.exit_status, failed ? 1 : 0) << run.Describe();
    EXPECT_EQ(Differences(expected, TakeSnapshot(work_.Path())), "");
}

// Records are unpacked while they fit; the first that does not ends the
// walk of its packed file, leaving the file it would replace as it was and
// the records behind it unpacked, and the batch goes on with the next
// packed file.
TEST_P(DiskFaultTest, DecodeWritesWhatFitsAndKeepsEveryOldFile)
{
    fs::create_directory(work_.Path() / "merged");
    fs::create_directory(work_.Path() / "single");
    Bytes all;
    for (const Bytes &record : records_)
        all += record;
    WriteBytes(work_ / "merged/all.lmf", all);
    WriteBytes(work_ / "merged/alpha.txt", "old alpha");
    WriteBytes(work_ / "merged/noise.bin", "old noise");
    WriteBytes(work_ / "merged/empty", "old empty");
    WriteBytes(work_ / "single/beta.LZS", records_[3]);
    WriteBytes(work_ / "single/beta.txt", "old beta");
    Snapshot expected = TakeSnapshot(work_.Path());

    Lines lines;
    bool any_failed = false;
    uint64_t offset = 0;
    for (size_t i = 0; i < Inputs().size(); i++) {
        const Input &input = Inputs()[i];
        if (input.data.empty())
            lines.push_back(SizeZeroAt(offset + 272));
        offset += records_[i].size();
        if (!Fits(input.data.size())) {
            Append(lines, Skipped(CannotWrite(work_ / ("merged/" + input.name))));
            any_failed = true;
            break;
        }
        lines.push_back(Written(work_ / ("merged/" + input.name)));
        expected["merged/" + input.name] = input.data;
    }
    if (Fits(Inputs()[3].data.size())) {
        lines.push_back(Written(work_ / "single/beta.txt"));
        expected["single/beta.txt"] = Inputs()[3].data;
    } else {
        Append(lines, Skipped(CannotWrite(work_ / "single/beta.txt")));
        any_failed = true;
    }
    RunResult run = RunCli({"decode", work_ / "merged/all.lmf", work_ / "single/beta.LZS"}, Limit());
    EXPECT_TRUE(LogHas(run.Lines(), lines)) << run.Describe();
    EXPECT_EQ(run.exit_status, any_failed ? 1 : 0) << run.Describe();
    EXPECT_EQ(Differences(expected, TakeSnapshot(work_.Path())), "");
}

// A shell's "ulimit -f" leaves SIGXFSZ at its default, which would end the
// process at the first write past the limit, leaving its temporary behind:
// tessel-cli ignores the signal itself and reports the write like any other.
TEST(FileSizeLimit, EndsNoBatchUnderTheDefaultSignal)
{
    TempFolder work;
    WriteBytes(work / "big.bin", NoiseData(5000, 4));
    WriteBytes(work / "small.bin", "x");
    WriteBytes(work / "big.LZS", "old packed big");
    Snapshot expected = TakeSnapshot(work.Path());
    RunOptions limits = CliOptions();
    limits.file_size = 1000;
    limits.ignore_sigxfsz = false;
    RunResult run = RunCli({"encode", work / "big.bin", work / "small.bin"}, limits);

    Lines lines = {kRatioZero};
    Append(lines, Skipped(CannotWrite(work / "big.LZS")));
    lines.push_back(kRatioZero);
    lines.push_back(Written(work / "small.LZS"));
    EXPECT_TRUE(LogHas(run.Lines(), lines)) << run.Describe();
    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    expected["small.LZS"] = ReadBytes(work / "small.LZS");
    EXPECT_EQ(expected["small.LZS"].size(), 273u);
    EXPECT_EQ(Differences(expected, TakeSnapshot(work.Path())), "");
}

// The two outputs that would replace their own source: a ".LZS" input packed
// onto itself, and a record whose stored name is that of its packed file.
// A write that fails leaves the source as it was.
TEST(FileSizeLimit, AFailedWriteLeavesTheOutputsOwnSourceAlone)
{
    TempFolder work;
    WriteBytes(work / "self.LZS", TextData(5000, 5));
    Bytes record = Bytes("LZSS\2\1\0\0\0\0", 10) + "self.lmf";
    record.resize(268, '\0');
    record += Bytes("\x88\x13\0\0", 4) + NoiseData(5000, 6);  // 5000 raw bytes
    WriteBytes(work / "self.lmf", record);
    Snapshot expected = TakeSnapshot(work.Path());
    RunOptions limits = CliOptions();
    limits.file_size = 1000;

    RunResult encode = RunCli({"-f", "encode", work / "self.LZS"}, limits);
    EXPECT_TRUE(LogHas(encode.Lines(), Skipped(CannotWrite(work / "self.LZS")))) << encode.Describe();
    EXPECT_EQ(encode.exit_status, 1);
    RunResult decode = RunCli({"decode", work / "self.lmf"}, limits);
    EXPECT_TRUE(LogHas(decode.Lines(), Skipped(CannotWrite(work / "self.lmf")))) << decode.Describe();
    EXPECT_EQ(decode.exit_status, 1);
    EXPECT_EQ(Differences(expected, TakeSnapshot(work.Path())), "");
}

// A record that unpacks to 3 MiB past a limit of 1 MiB: its room cannot be
// taken for the write in place, nor is it written the plain way.
TEST(FileSizeLimit, ALargeRecordPastTheLimitKeepsTheOldFile)
{
    TempFolder work;
    WriteBytes(work / "big.txt", TextData(3 << 20, 8));
    ASSERT_EQ(RunCli({"encode", work / "big.txt"}).exit_status, 0);
    WriteBytes(work / "big.txt", "old big");
    Snapshot expected = TakeSnapshot(work.Path());
    for (bool ignore_sigxfsz : {true, false}) {
        RunOptions limits = CliOptions();
        limits.file_size = 1 << 20;
        limits.ignore_sigxfsz = ignore_sigxfsz;
        RunResult run = RunCli({"decode", work / "big.LZS"}, limits);
        EXPECT_TRUE(LogHas(run.Lines(), Skipped(CannotWrite(work / "big.txt")))) << run.Describe();
        EXPECT_EQ(run.exit_status, 1) << run.Describe();
        EXPECT_EQ(Differences(expected, TakeSnapshot(work.Path())), "");
    }
}

// From nothing at all, through the edges of a header and of each record,
// to more than every output needs.
INSTANTIATE_TEST_SUITE_P(FileSizeLimits, DiskFaultTest,
                         ::testing::Values(0, 1, 271, 272, 273, 4096, 8999, 9000, 12271, 12272,
                                           12273, 20000, 39999, 40000, 1 << 20));

}  // namespace
