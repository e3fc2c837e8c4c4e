// The encode batch in merge mode: every input one record of one file.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <filesystem>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// Runs the encode batch with merging switched on and compares the merged file byte for byte with
// records the test builds itself. SetUp writes four inputs, Merge runs one whole batch over them
// and keeps its failure count, and RecordOf gives the bytes expected for one input. The failure
// tests break a chosen call of the file layer, then check which records survive, what the log says
// and whether the earlier file at the target still stands.
class MergeJob : public PackingTest {
protected:
    void SetUp() override
    {
        PackingTest::SetUp();
        // The two texts compress; the noise and the empty input are stored as they are, so a batch
        // logs kRatioZero for the second and third input.
        inputs_ = {TextData(3000, 1), NoiseData(500), "", TextData(9000, 2)};
        names_ = {"one.txt", "two.bin", "three", "four.txt"};
        for (size_t i = 0; i < inputs_.size(); i++)
            WriteBytes(Path(names_[i]), inputs_[i]);
    }

    std::vector<std::string> InputPaths() const
    {
        std::vector<std::string> paths;
        for (const std::string &name : names_)
            paths.push_back(Path(name));
        return paths;
    }

    // Each call is a complete batch and overwrites failures_, so check the count before merging
    // again. The window is returned for its logs, states and calls.
    FakeFrontEnd Merge(const std::string &target, FileAccess &files = SystemFileAccess())
    {
        FakeFrontEnd window(InputPaths());
        window.merge_checked = true;
        window.merge_file_name = target;
        failures_ = CountedEncodeBatch(window, CodecEntries, files);
        return window;
    }

    // An empty stream from Compress means the input is stored: the payload is then the input
    // itself, with compressed set to 0. The record carries the bare file name, not the path.
    Bytes RecordOf(size_t i) const
    {
        Bytes stream = Compress(inputs_[i]);
        if (stream.empty())
            return MakeRecord({.name = names_[i], .payload = inputs_[i], .compressed = 0});
        return MakeRecord({.name = names_[i], .payload = stream});
    }

    // Runs parallel to names_: index i is the same input in both, and their order is the order of
    // the records.
    std::vector<Bytes> inputs_;
    std::vector<std::string> names_;
    int failures_ = 0;
};

TEST_F(MergeJob, MergedFileIsTheSingleFilesConcatenated)
{
    std::string merged = Path("all.lmf");
    FakeFrontEnd window = Merge(merged);
    Bytes expected;
    for (size_t i = 0; i < inputs_.size(); i++)
        expected += RecordOf(i);
    EXPECT_EQ(ReadBytes(merged), expected);

    FakeFrontEnd single(InputPaths());
    ASSERT_EQ(CountedEncodeBatch(single, CodecEntries, SystemFileAccess()), 0);
    Bytes concatenated = ReadBytes(Path("one.LZS")) + ReadBytes(Path("two.LZS")) +
                         ReadBytes(Path("three.LZS")) + ReadBytes(Path("four.LZS"));
    EXPECT_EQ(ReadBytes(merged), concatenated);

    // Every input logs its own line naming the merged file, and the two stored ones put kRatioZero
    // before it: six lines for four inputs.
    Lines logs = {Texts::Written(merged), Texts::kRatioZero,
                  Texts::Written(merged), Texts::kRatioZero,
                  Texts::Written(merged), Texts::Written(merged)};
    EXPECT_EQ(window.logs, logs);
    EXPECT_EQ(window.states[2], Texts::kFileWritingMerge);
    EXPECT_FALSE(window.merge_checked);
    EXPECT_EQ(window.merge_file_name, merged);
    EXPECT_EQ(window.calls.back(), "UncheckMerge");
    EXPECT_EQ(window.states.back(), Texts::kDone);
}

TEST_F(MergeJob, ExistingMergedFileIsReplacedNotExtended)
{
    std::string merged = Path("all.lmf");
    // The comparison is exact, so old bytes left before or after the new records would fail it.
    WriteBytes(merged, Bytes(10000, 'o'));
    Merge(merged);
    Bytes expected;
    for (size_t i = 0; i < inputs_.size(); i++)
        expected += RecordOf(i);
    EXPECT_EQ(ReadBytes(merged), expected);
}

TEST_F(MergeJob, DefaultNameIsCreatedInTheWorkingFolder)
{
    std::string saved = std::filesystem::current_path().string();
    std::filesystem::current_path(folder_);
    FakeFrontEnd window = Merge("NO FILE");
    // The working folder belongs to the whole process, so it is put back before anything is
    // checked.
    std::filesystem::current_path(saved);
    EXPECT_EQ(window.logs.front(), Texts::Written("NO FILE"));
    EXPECT_EQ(ReadBytes(Path("NO FILE")).substr(0, RecordOf(0).size()), RecordOf(0));
}

TEST_F(MergeJob, InputNamedLikeARecordAlreadyInTheMergedFileIsRefusedBeforeItIsRead)
{
    std::filesystem::create_directory(Path("other"));
    WriteBytes(Path("other/one.txt"), "second");
    FaultyFiles files;
    // The first two paths differ only in their folder, so both would give a record named one.txt.
    FakeFrontEnd window({Path("one.txt"), Path("other/one.txt"), Path("two.bin")});
    window.merge_checked = true;
    window.merge_file_name = Path("twice.lmf");
    failures_ = CountedEncodeBatch(window, CodecEntries, files);
    EXPECT_EQ(ReadBytes(Path("twice.lmf")), RecordOf(0) + RecordOf(1)) << "the batch goes on";
    Lines expected = {Texts::Written(Path("twice.lmf")),
                      Texts::NameInMergeFile(Path("other/one.txt"), Path("twice.lmf")), Texts::kSkipping,
                      Texts::kRatioZero, Texts::Written(Path("twice.lmf"))};
    EXPECT_EQ(window.logs, expected);
    // Three inputs but two opens: one.txt and two.bin.
    EXPECT_EQ(files.Calls(FileOp::OpenExisting), 2) << "the refused input is not opened";
    EXPECT_EQ(failures_, 1);
}

TEST_F(MergeJob, MergedFileThatCannotBeCreatedFailsEveryFile)
{
    std::string merged = Path("no-such-folder/all.lmf");
    FakeFrontEnd window = Merge(merged);
    ASSERT_EQ(window.logs.front(), Texts::kMergeNotCreated);
    int write_failures = 0;
    // Adds one for each matching line; with four inputs, each must log the failure once.
    for (const std::string &line : window.logs)
        write_failures += line == Texts::CannotWrite(merged);
    EXPECT_EQ(write_failures, 4);
    EXPECT_EQ(failures_, 4);
    EXPECT_EQ(window.states.back(), Texts::kDone);
}

TEST_F(MergeJob, LostWriteKeepsTheWholeRecordsBeforeItAndFailsTheRest)
{
    std::string merged = Path("all.lmf");
    WriteBytes(merged, "older contents");
    // Writes 1 and 2 are the first record; write 3 is the second header.
    FaultyFiles files(FileOp::Write, 3);
    FakeFrontEnd window = Merge(merged, files);
    Lines logs = {Texts::Written(merged),
                  Texts::kRatioZero,
                  Texts::CannotWrite(merged),
                  Texts::kSkipping,
                  Texts::kRatioZero,
                  Texts::CannotWrite(merged),
                  Texts::kSkipping,
                  Texts::CannotWrite(merged),
                  Texts::kSkipping};
    // One lost write fails the second input and both after it, though their own writes were never
    // made to fail.
    EXPECT_TRUE(LogHas(window.logs, logs));
    EXPECT_EQ(ReadBytes(merged), RecordOf(0));
    EXPECT_EQ(failures_, 3);
    // The four inputs and the merged file.
    EXPECT_EQ(FolderEntries(folder_).size(), 5u) << "no temporary file is left";
}

TEST_F(MergeJob, LostPayloadWriteCutsThePartialRecordAway)
{
    std::string merged = Path("all.lmf");
    // Write 4 is the second record's payload. Its header, write 3, is already in the file and has
    // to be cut away too.
    FaultyFiles files(FileOp::Write, 4);
    Merge(merged, files);
    EXPECT_EQ(ReadBytes(merged), RecordOf(0));
}

TEST_F(MergeJob, FailuresBeforeAnyRecordLeaveTheOldFileAlone)
{
    std::string merged = Path("all.lmf");
    WriteBytes(merged, "older contents");
    // The write fault must come first, as it needs the inputs that the second pass deletes. With
    // them gone, no record can be made at all.
    for (FileOp op : {FileOp::Write, FileOp::OpenExisting}) {
        FaultyFiles files(op, 1);
        if (op == FileOp::OpenExisting) {
            for (const std::string &name : names_)
                unlink(Path(name).c_str());
        }
        Merge(merged, files);
        EXPECT_EQ(ReadBytes(merged), "older contents");
    }
    EXPECT_EQ(FolderEntries(folder_), Lines{"all.lmf"});
}

TEST_F(MergeJob, CutBackThatFailsLeavesTheOldFileAloneAndSaysSo)
{
    std::string merged = Path("all.lmf");
    WriteBytes(merged, "older contents");
    const std::string not_written = Texts::CannotWrite(merged);
    // The second record's header write fails, then the cut-back or the
    // renaming of the cut-back file.
    for (FileOp op : {FileOp::Truncate, FileOp::Replace}) {
        // Write 3 leaves one whole record to keep; the second fault then stops the cut to that
        // length, or the rename that follows it.
        FaultyFiles files({{FileOp::Write, 3}, {op, 1}});
        FakeFrontEnd window = Merge(merged, files);
        EXPECT_EQ(ReadBytes(merged), "older contents") << static_cast<int>(op);
        // Once for the file whose write failed, then once more for the
        // records that were logged as written and are not kept after all.
        auto failed = std::find(window.logs.begin(), window.logs.end(), not_written);
        // Guards the two lookups below; it also fails when the line was not found, as the distance
        // is then 0.
        ASSERT_GE(std::distance(failed, window.logs.end()), 3);
        EXPECT_EQ(failed[1], Texts::kSkipping);
        EXPECT_EQ(failed[2], not_written);
        EXPECT_EQ(FolderEntries(folder_).size(), 5u) << "no temporary file is left";
    }
}

TEST_F(MergeJob, MergedFileThatCannotBePutInPlaceIsReported)
{
    std::string merged = Path("all.lmf");
    WriteBytes(merged, "older contents");
    FaultyFiles files(FileOp::Replace, 1);
    FakeFrontEnd window = Merge(merged, files);
    EXPECT_EQ(window.logs.back(), Texts::CannotWrite(merged));
    // All four records were written, so only the failed replacement counts: 1, not 4.
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(ReadBytes(merged), "older contents");
}

}  // namespace
