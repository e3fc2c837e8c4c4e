// One batch never replaces its own files: a target that a later item names,
// or that the batch has already written, is refused and the batch goes
// on. Files are the same by identity, not by spelling.
#include "BatchTargets.h"
#include "FakeFrontEnd.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <map>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// Each Encode or Decode call is a batch of its own, with its own memory of inputs and outputs. The
// failure count goes to failures_ and the log comes back in the window; Refused and Ok build the
// lines that a test expects there.
class BatchTargetsTest : public PackingTest {
protected:
    FakeFrontEnd Encode(std::vector<std::string> items, const std::string &merge_into = "")
    {
        FakeFrontEnd window(std::move(items));
        // Without a merge target the inputs are packed to separate files.
        window.merge_checked = !merge_into.empty();
        window.merge_file_name = merge_into;
        failures_ = CountedEncodeBatch(window, CodecEntries, SystemFileAccess());
        return window;
    }

    FakeFrontEnd Decode(std::vector<std::string> items)
    {
        FakeFrontEnd window(std::move(items));
        failures_ = CountedDecodeBatch(window, CodecEntries, SystemFileAccess());
        return window;
    }

    // A refusal logs two lines, the reason and the skip, so tests append both to what they expect.
    Lines Refused(const std::string &name) const
    {
        return {Texts::WouldReplaceBatchFile(Path(name)), Texts::kSkipping};
    }
    std::string Ok(const std::string &name) const { return Texts::Written(Path(name)); }
    // The record the encoder makes of contents.
    Bytes Packed(const std::string &name, const Bytes &contents) const
    {
        // An empty stream means that the contents do not compress; the record then holds them raw
        // with compressed set to 0. The name is the one stored in the record, not the packed
        // file's.
        Bytes stream = Compress(contents);
        if (stream.empty())
            return MakeRecord({.name = name, .payload = contents, .compressed = 0});
        return MakeRecord({.name = name, .payload = stream});
    }

    int failures_ = 0;
};

TEST_F(BatchTargetsTest, PackedFileThatIsALaterInputIsReadBeforeItIsReplaced)
{
    Bytes notes = TextData(4000, 1), users_lzs = TextData(3000, 2);
    WriteBytes(Path("notes.txt"), notes);
    WriteBytes(Path("notes.LZS"), users_lzs);
    // notes.txt would be packed to notes.LZS, which is the second input and still unread, so it is
    // refused. When notes.LZS has its own turn no later item needs it, and it may replace itself.
    FakeFrontEnd window = Encode({Path("notes.txt"), Path("notes.LZS")});
    Lines expected = Refused("notes.LZS");
    expected.push_back(Ok("notes.LZS"));
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(ReadBytes(Path("notes.LZS")), Packed("notes.LZS", users_lzs))
        << "the user's file is packed onto itself, as when it is listed alone";
}

TEST_F(BatchTargetsTest, InputsWithOnePackedNameGiveOnePackedFileAndRefuseTheRest)
{
    // name[7] is the first letter after "report.", so 't', 'T' and 'm' give 116, 84 and 109. The
    // inputs thus differ, and the final comparison can tell whose contents were packed.
    for (const char *name : {"report.txt", "report.TXT", "report.md"})
        WriteBytes(Path(name), TextData(2000, static_cast<uint32_t>(name[7])));
    FakeFrontEnd window = Encode({Path("report.txt"), Path("report.TXT"), Path("report.md")});
    Lines expected = {Ok("report.LZS")};
    // One success line and two refusals of two lines each make five lines in all.
    for (int i = 0; i < 2; i++) {
        Lines refused = Refused("report.LZS");
        expected.insert(expected.end(), refused.begin(), refused.end());
    }
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(failures_, 2);
    EXPECT_EQ(ReadBytes(Path("report.LZS")), Packed("report.txt", ReadBytes(Path("report.txt"))));
}

TEST_F(BatchTargetsTest, SameFileIsFoundWhateverThePathSays)
{
    WriteBytes(Path("a.txt"), TextData(1000));
    WriteBytes(Path("a.LZS"), "the user's");
    ASSERT_EQ(symlink(Path("a.LZS").c_str(), Path("link").c_str()), 0);
    const std::pair<const char *, std::string> later_inputs[] = {
        {"another spelling", folder_ + "/./a.LZS"},
        {"a symbolic link to it", Path("link")},
    };
    for (const auto &[what, later] : later_inputs) {
        FakeFrontEnd window = Encode({Path("a.txt"), later});
        // Only the first line matters here: a.txt must be refused under either spelling. What the
        // second item logs depends on its own name.
        EXPECT_EQ(window.logs.front(), Refused("a.LZS").front()) << what;
        // The second item may have replaced a.LZS, so the next round starts from the user's bytes
        // again.
        WriteBytes(Path("a.LZS"), "the user's");
    }
}

TEST_F(BatchTargetsTest, PackedFileListedAloneIsStillPackedOntoItself)
{
    WriteBytes(Path("old.LZS"), TextData(900));
    FakeFrontEnd window = Encode({Path("old.LZS")});
    EXPECT_TRUE(LogHas(window.logs, Lines{Ok("old.LZS")}));
}

TEST_F(BatchTargetsTest, FileListedTwiceIsPackedOnceByItsLastListing)
{
    WriteBytes(Path("x.LZS"), TextData(900));
    // At the first listing the same file is still to come as the second item, so it is refused.
    // The second listing has nothing after it and packs the file once; packing at both would put a
    // record inside a record.
    FakeFrontEnd window = Encode({Path("x.LZS"), Path("x.LZS")});
    Lines expected = Refused("x.LZS");
    expected.push_back(Ok("x.LZS"));
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(ReadBytes(Path("x.LZS")), Packed("x.LZS", TextData(900)));
}

TEST_F(BatchTargetsTest, MergedFileThatIsAnInputIsNotMade)
{
    WriteBytes(Path("a.txt"), TextData(1000));
    WriteBytes(Path("all.lmf"), "the user's");
    FakeFrontEnd window = Encode({Path("a.txt"), Path("all.lmf")}, Path("all.lmf"));
    Lines expected = Refused("all.lmf");
    for (int i = 0; i < 2; i++) {
        expected.push_back(Texts::CannotWrite(Path("all.lmf")));
        expected.push_back(Texts::kSkipping);
    }
    // The refusal takes indexes 0 and 1 and the first CannotWrite pair 2 and 3, so index 4 puts
    // the ratio line between the two pairs. The second pair moves to 5 and 6.
    expected.insert(expected.begin() + 4, Texts::kRatioZero);
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(ReadBytes(Path("all.lmf")), "the user's");
    // No temporary file and no separate a.LZS may be left when the merged file is refused.
    EXPECT_EQ(FolderEntries(folder_), (Lines{"a.txt", "all.lmf"}));
}

TEST_F(BatchTargetsTest, RecordNamedLikeALaterPackedFileIsRefused)
{
    Bytes users = TextData(2000, 3);
    WriteBytes(Path("y.LZS"), Packed("y.txt", users));
    // The middle record carries the name of the batch's second item. Unpacking it would replace
    // y.LZS before that item is read, and y.txt would then never come out with the user's data.
    WriteBytes(Path("x.lmf"), Packed("first.txt", "first") + MakeRecord({.name = "y.LZS", .payload = "evil",
                                                                         .compressed = 0}) +
                                  Packed("after.txt", "after"));
    FakeFrontEnd window = Decode({Path("x.lmf"), Path("y.LZS")});
    // after.txt is missing from the expected lines because the refusal ends the walk through
    // x.lmf; the batch itself goes on with y.LZS.
    Lines expected = {Ok("first.txt")};
    Lines refused = Refused("y.LZS");
    expected.insert(expected.end(), refused.begin(), refused.end());
    expected.push_back(Ok("y.txt"));
    EXPECT_TRUE(LogHas(window.logs, expected)) << "the refusal ends the walk as a failed create does";
    EXPECT_EQ(ReadBytes(Path("y.txt")), users);
    EXPECT_EQ(ReadBytes(Path("y.LZS")), Packed("y.txt", users));
    EXPECT_FALSE(Exists(Path("after.txt")));
    EXPECT_EQ(failures_, 1);
}

TEST_F(BatchTargetsTest, FileUnpackedOnceIsNotReplacedByALaterRecordOfItsName)
{
    // A merged file made elsewhere may hold one name twice: the first record
    // stays, the second is refused, and the walk goes on with the next.
    const struct {
        const char *what;
        std::vector<std::pair<std::string, Bytes>> packed_files;
        Lines expected;
        std::map<std::string, Bytes> left;
    } cases[] = {
        {"within one merged file",
         {{"one.lmf", Packed("readme", "from one") + Packed("readme", "from one, later") + Packed("after", "a")}},
         {Ok("readme"), Texts::WouldReplaceBatchFile(Path("readme")), Texts::kSkipping, Ok("after")},
         {{"readme", "from one"}, {"after", "a"}}},
        {"from another packed file",
         {{"one.lmf", Packed("readme", "from one")}, {"two.LZS", Packed("readme", "from two")}},
         {Ok("readme"), Texts::WouldReplaceBatchFile(Path("readme")), Texts::kSkipping},
         {{"readme", "from one"}}},
        {"a large compressed record",
         {{"one.lmf", Packed("big", TextData(3 << 20, 4)) + Packed("big", TextData(3 << 20, 5))}},
         {Ok("big"), Texts::WouldReplaceBatchFile(Path("big")), Texts::kSkipping},
         {{"big", TextData(3 << 20, 4)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> items;
        for (const auto &[name, bytes] : c.packed_files) {
            WriteBytes(Path(name), bytes);
            items.push_back(Path(name));
        }
        FakeFrontEnd window = Decode(items);
        EXPECT_TRUE(LogHas(window.logs, c.expected));
        for (const auto &[name, bytes] : c.left)
            EXPECT_EQ(ReadBytes(Path(name)), bytes) << name;
        EXPECT_EQ(failures_, 1);
        // Rows share the folder and two of them expect the same "readme" contents, so a file left
        // by one row could hide a failure in the next.
        for (const auto &[name, bytes] : c.left)
            std::remove(Path(name).c_str());
    }
}

TEST_F(BatchTargetsTest, BatchesDoNotRememberEachOther)
{
    WriteBytes(Path("a.txt"), TextData(500));
    // This first run leaves a.LZS on disk. The second must replace it, since only files written
    // within the same batch are protected.
    Encode({Path("a.txt")});
    FakeFrontEnd window = Encode({Path("a.txt")});
    EXPECT_TRUE(LogHas(window.logs, Lines{Ok("a.LZS")}));
}

}  // namespace

namespace {

// Files that exist only as facts: each path names a device and an inode.
class FactsOnly final : public FileAccess {
public:
    std::map<std::string, FileFacts> entries;

    // The flag for following links is ignored because there are no links here, only entries. A
    // path without an entry counts as a missing file, and facts is left untouched.
    bool FactsAt(const std::string &path, bool, FileFacts &facts) override
    {
        auto found = entries.find(path);
        if (found == entries.end())
            return false;
        facts = found->second;
        return true;
    }

    // The calls that would open, change or move a file report failure, so the answers under test
    // can rest only on the facts in entries.
    FileHandle OpenExisting(const std::string &) override { return kNoFile; }
    bool Exists(const std::string &path) override { return entries.count(path) != 0; }
    FileHandle CreateBeside(const std::string &, std::string &) override { return kNoFile; }
    bool Read(FileHandle, void *, size_t) override { return false; }
    bool Write(FileHandle, const void *, size_t) override { return false; }
    int64_t ReadSome(FileHandle, void *, size_t) override { return -1; }
    bool Size(FileHandle, int64_t &) override { return false; }
    bool Facts(FileHandle, FileFacts &) override { return false; }
    bool Truncate(FileHandle, int64_t) override { return false; }
    bool PrepareReplace(FileHandle, const std::string &, const OutputSources &) override { return false; }
    bool Close(FileHandle) override { return false; }
    bool Replace(const std::string &, const std::string &) override { return false; }
    bool PlaceNew(const std::string &, const std::string &) override { return false; }
    void Remove(const std::string &) override {}
};

TEST(BatchTargets, FilesAreTheSameByDeviceAndInodeTogether)
{
    FactsOnly files;
    // The first number is the device and the second the inode: "other-disk" shares only the inode
    // with "a", and "b" only the device.
    files.entries = {{"a", {1, 10}}, {"hard-link-to-a", {1, 10}}, {"other-disk", {2, 10}}, {"b", {1, 11}}};
    // The second argument of MayReplace is the index of the current item. At 0, "a" and "b" are
    // still to be read, so {1, 10} is protected; at 1 it is the item itself; at 2 it is done with.
    // "x" has no facts and must not match anything.
    BatchTargets batch(files, {"x", "a", "b"});
    EXPECT_FALSE(batch.MayReplace("hard-link-to-a", 0)) << "the same file under another name";
    EXPECT_TRUE(batch.MayReplace("other-disk", 0)) << "the same inode number on another device";
    EXPECT_TRUE(batch.MayReplace("a", 1)) << "the current item may replace itself";
    EXPECT_TRUE(batch.MayReplace("a", 2)) << "an earlier item is no longer needed";
    EXPECT_TRUE(batch.MayReplace("missing", 0));

    // The entry is added after the batch was set up, as an output appears during a run, and before
    // NoteWritten is told of it.
    files.entries["new"] = {1, 12};
    batch.NoteWritten("new", 1);
    EXPECT_FALSE(batch.MayReplace("new", 1)) << "not even the item that wrote it replaces it";
    EXPECT_FALSE(batch.MayReplace("new", 2));
    EXPECT_TRUE(batch.Wrote("new"));
    // Being an input is not enough: Wrote answers only for files noted as outputs.
    EXPECT_FALSE(batch.Wrote("b"));
}

}  // namespace
