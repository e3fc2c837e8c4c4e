// The batches with the options a caller can choose: an output folder for
// unpacked files, and existing targets kept instead of replaced.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

BatchOptions KeepingExisting()
{
    BatchOptions options;
    options.keep_existing = true;
    return options;
}

// Decode and Encode each run one batch through a fake window on the system's own files. They leave
// the batch's failure count in failures_ and return the window, so a test reads the log from the
// result and the count from the fixture; the next run overwrites the count.
class BatchOptionsTest : public PackingTest {
protected:
    FakeFrontEnd Decode(std::vector<std::string> items, const BatchOptions &options)
    {
        FakeFrontEnd window(std::move(items));
        failures_ = CountedDecodeBatch(window, CodecEntries, SystemFileAccess(), options);
        return window;
    }
    FakeFrontEnd Encode(std::vector<std::string> items, const BatchOptions &options,
                      const std::string &merge_target = "")
    {
        FakeFrontEnd window(std::move(items));
        // An empty merge_target leaves merging off, so the inputs are packed one by one.
        window.merge_checked = !merge_target.empty();
        window.merge_file_name = merge_target;
        failures_ = CountedEncodeBatch(window, CodecEntries, SystemFileAccess(), options);
        return window;
    }

    // Two raw records, "a.txt" and "b.txt", in one merged file.
    std::string TwoRecords()
    {
        WriteBytes(Path("in.lmf"), MakeRecord({.name = "a.txt", .payload = "new a", .compressed = 0}) +
                                       MakeRecord({.name = "b.txt", .payload = "new b", .compressed = 0}));
        return Path("in.lmf");
    }

    int failures_ = 0;
};

TEST_F(BatchOptionsTest, OutputFolderReceivesTheRecordsUnderTheirLastComponent)
{
    std::filesystem::create_directory(Path("out"));
    // The second name climbs out of its folder on purpose: "../b.txt" must land at out/b.txt, with
    // only its last component used.
    WriteBytes(Path("in.lmf"), MakeRecord({.name = "a.txt", .payload = "aa", .compressed = 0}) +
                                   MakeRecord({.name = "../b.txt", .payload = "bb", .compressed = 0}));
    // The folder with and without a trailing slash must give the same paths. The second round
    // finds the first round's files in place and, since keep_existing is not set, replaces them
    // without a failure.
    for (const std::string &folder : {Path("out"), Path("out/")}) {
        FakeFrontEnd window = Decode({Path("in.lmf")}, {.output_folder = folder});
        Lines expected = {Texts::Written(Path("out/a.txt")), Texts::Written(Path("out/b.txt"))};
        EXPECT_TRUE(LogHas(window.logs, expected)) << folder;
        EXPECT_EQ(failures_, 0);
    }
    EXPECT_EQ(ReadBytes(Path("out/b.txt")), "bb");
    EXPECT_FALSE(Exists(Path("a.txt"))) << "nothing goes beside the packed file";
    EXPECT_FALSE(Exists(Path("b.txt")));
}

TEST_F(BatchOptionsTest, KeptRecordIsSkippedAndTheWalkGoesOn)
{
    std::string packed = TwoRecords();
    WriteBytes(Path("a.txt"), "old a");
    FakeFrontEnd window = Decode({packed}, KeepingExisting());
    // The kept record counts as one failure although the walk goes on to write b.txt.
    Lines expected = {Texts::ExistsKept(Path("a.txt")), Texts::kSkipping,
                      Texts::Written(Path("b.txt"))};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(ReadBytes(Path("a.txt")), "old a");
    EXPECT_EQ(ReadBytes(Path("b.txt")), "new b");
}

TEST_F(BatchOptionsTest, KeptPackedFileIsSkippedBeforeItsInputIsRead)
{
    WriteBytes(Path("a.txt"), TextData(2000));
    WriteBytes(Path("a.LZS"), "old");
    // The missing second input shows that the batch goes on after a kept target: it fails on its
    // own account, which makes two failures.
    FakeFrontEnd window = Encode({Path("a.txt"), Path("missing.txt")}, KeepingExisting());
    Lines expected = {Texts::ExistsKept(Path("a.LZS")), Texts::kSkipping,
                      Texts::CannotOpen(Path("missing.txt")), Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
    // Only the two open states and the final one appear. A state from reading or packing a.txt
    // between them would mean that the kept target was noticed too late.
    EXPECT_EQ(window.states, (Lines{Texts::kFileOpen, Texts::kFileOpen, Texts::kDone}));
    EXPECT_EQ(failures_, 2);
    EXPECT_EQ(ReadBytes(Path("a.LZS")), "old");
}

TEST_F(BatchOptionsTest, KeptMergedFileSkipsEveryInput)
{
    WriteBytes(Path("a.txt"), TextData(2000));
    WriteBytes(Path("b.txt"), TextData(3000));
    WriteBytes(Path("all.lmf"), "old");
    FakeFrontEnd window = Encode({Path("a.txt"), Path("b.txt")}, KeepingExisting(), Path("all.lmf"));
    std::string kept = Texts::ExistsKept(Path("all.lmf"));
    // The target is refused once per input, so two inputs give two pairs of lines and two
    // failures.
    EXPECT_TRUE(LogHas(window.logs, (Lines{kept, Texts::kSkipping, kept, Texts::kSkipping})));
    EXPECT_EQ(failures_, 2);
    EXPECT_EQ(ReadBytes(Path("all.lmf")), "old");
    // The exact listing also shows that the inputs were not packed to files of their own and that
    // no work file stays behind.
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"a.txt", "all.lmf", "b.txt"}));
}

TEST_F(BatchOptionsTest, NewMergedFileTakesEveryRecordWhileKeepingExisting)
{
    WriteBytes(Path("a.txt"), TextData(2000));
    WriteBytes(Path("b.txt"), TextData(3000));
    // all.lmf does not exist when this batch starts, so keep_existing must not turn away the
    // second input once the first has gone into the output.
    FakeFrontEnd window = Encode({Path("a.txt"), Path("b.txt")}, KeepingExisting(), Path("all.lmf"));
    std::string ok = Texts::Written(Path("all.lmf"));
    EXPECT_TRUE(LogHas(window.logs, (Lines{ok, ok}))) << "the batch's own merged file is no existing file";
    EXPECT_EQ(failures_, 0);
}

TEST_F(BatchOptionsTest, TargetThatComesWhileItsOutputIsMadeIsKept)
{
    // The file comes after the check that finds no target, before the
    // output takes its place: as a file saved meanwhile, or another run's.
    WriteBytes(Path("x.txt"), TextData(2000));
    WriteBytes(Path("y.txt"), TextData(3000));
    // 3 << 20 is 3145728 bytes of text, the large record that the in-place row below needs.
    WriteBytes(Path("big.LZS"), MakeRecord({.name = "big", .payload = Compress(TextData(3 << 20, 6))}));
    // The rows share one folder, so each has a target of its own: a file saved in one row would
    // otherwise be found by the early check of a later one. The merged row logs both inputs as
    // written first, because the clash shows only when the finished file is put in place.
    const struct {
        const char *what;
        bool encode;
        std::vector<std::string> items;
        std::string merge_target;
        std::string target;
        Lines expected;
    } cases[] = {
        {"a record", false, {TwoRecords()}, "", Path("a.txt"),
         {Texts::ExistsKept(Path("a.txt")), Texts::kSkipping, Texts::Written(Path("b.txt"))}},
        {"a record decoded in place", false, {Path("big.LZS")}, "", Path("big"),
         {Texts::ExistsKept(Path("big")), Texts::kSkipping}},
        {"a packed file", true, {Path("x.txt")}, "", Path("x.LZS"),
         {Texts::ExistsKept(Path("x.LZS")), Texts::kSkipping}},
        {"a merged file", true, {Path("x.txt"), Path("y.txt")}, Path("all.lmf"), Path("all.lmf"),
         {Texts::Written(Path("all.lmf")), Texts::Written(Path("all.lmf")), Texts::ExistsKept(Path("all.lmf"))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFiles files;
        bool saved = false;
        // CreateBeside is the moment between the check for a target and the placing of the output,
        // and on_call runs before the call goes on. The saved flag limits this to the first
        // output: in the row with two records, a.txt is taken while b.txt is still written
        // normally.
        files.on_call = [&](FileOp op) {
            if (op == FileOp::CreateBeside && !saved) {
                WriteBytes(c.target, "saved meanwhile");
                saved = true;
            }
        };
        FakeFrontEnd window(c.items);
        window.merge_checked = !c.merge_target.empty();
        window.merge_file_name = c.merge_target;
        failures_ = c.encode ? CountedEncodeBatch(window, CodecEntries, files, KeepingExisting())
                             : CountedDecodeBatch(window, CodecEntries, files, KeepingExisting());
        EXPECT_TRUE(LogHas(window.logs, c.expected));
        EXPECT_EQ(ReadBytes(c.target), "saved meanwhile");
        // One output is lost in each row, so one failure is counted, even for the merged file
        // whose two inputs were both logged as written.
        EXPECT_EQ(failures_, 1);
        // An output refused at its last step must be cleared away, not left beside the target
        // under its temporary name.
        for (const std::string &entry : FolderEntries(folder_))
            EXPECT_EQ(entry.find(".tessel-"), std::string::npos) << entry;
    }
}

}  // namespace
