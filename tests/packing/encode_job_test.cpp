// The encode batch in single mode: one packed file beside each input.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture for batches that write one packed file per input. The results are compared with records
// built by MakeRecord, so both the header and the payload are checked byte for byte.
class EncodeJob : public PackingTest {
protected:
    // Leaves the window's merge settings at their defaults. The count in failures_ belongs to the
    // latest batch, and a test can pass a FaultyFiles to change what the file layer reports.
    FakeFrontEnd Encode(std::vector<std::string> items, FileAccess &files = SystemFileAccess())
    {
        FakeFrontEnd window(std::move(items));
        failures_ = CountedEncodeBatch(window, CodecEntries, files);
        return window;
    }
    int failures_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(EncodeJob, EmptyListChangesNothing)
{
    FakeFrontEnd window = Encode({});
    EXPECT_TRUE(window.calls.empty());
}

// Fixes the order of the window's calls: the controls go off before the first file and come back
// on after the list is emptied, and the final state follows last. Gauge 1 is scaled to the input's
// 5000 bytes, not to the size of the packed result.
TEST_F(EncodeJob, CompressedFileFollowsTheFrameOfTheBatch)
{
    Bytes text = TextData(5000);
    WriteBytes(Path("report.txt"), text);
    FakeFrontEnd window = Encode({Path("report.txt")});

    std::string packed = Path("report.LZS");
    Lines expected = {"Encode off", "Decode off", "Drop off", "Gauge2Max 0", "Select 0",
                      "State " + std::string(Texts::kFileOpen), "State " + std::string(Texts::kEncoding), "Gauge1Max 5000", "State " + std::string(Texts::kFileWriting),
                      "Log " + Texts::Written(packed), "Gauge1 0", "Gauge2 0", "ClearSelection",
                      "RemoveAllItems", "Gauge2 0", "Drop on", "Encode on", "Decode on",
                      "State " + std::string(Texts::kDone)};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(failures_, 0);
    EXPECT_TRUE(window.items.empty());

    Bytes stream = Compress(text);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(ReadBytes(packed), MakeRecord({.name = "report.txt", .payload = stream}));
}

// Neither file gets smaller by compression, so the input bytes are stored as they are with the
// flag 0. For the empty file that leaves a header alone, 272 bytes. The ratio line comes before
// the line for the written file.
TEST_F(EncodeJob, EmptyAndIncompressibleFilesAreStoredRawWithTheWarning)
{
    Bytes noise = NoiseData(3000);
    WriteBytes(Path("empty"), "");
    WriteBytes(Path("noise.bin"), noise);
    FakeFrontEnd window = Encode({Path("empty"), Path("noise.bin")});

    Lines expected = {Texts::kRatioZero, Texts::Written(Path("empty.LZS")),
                      Texts::kRatioZero, Texts::Written(Path("noise.LZS"))};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(failures_, 0) << "the warning is no failure";
    EXPECT_EQ(ReadBytes(Path("empty.LZS")), MakeRecord({.name = "empty", .payload = "", .compressed = 0}));
    EXPECT_EQ(ReadBytes(Path("empty.LZS")).size(), 272u);
    EXPECT_EQ(ReadBytes(Path("noise.LZS")), MakeRecord({.name = "noise.bin", .payload = noise, .compressed = 0}));
}

TEST_F(EncodeJob, MissingInputIsSkippedAndTheBatchGoesOn)
{
    WriteBytes(Path("b.txt"), TextData(100));
    FakeFrontEnd window = Encode({Path("missing.txt"), Path("b.txt")});
    Lines expected = {Texts::CannotOpen(Path("missing.txt")), Texts::kSkipping,
                      Texts::Written(Path("b.LZS"))};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(failures_, 1);
    EXPECT_TRUE(window.items.empty()) << "failed items are removed too";
    // Three calls switch the controls off, so index 3 is the scale of the batch gauge. It is the
    // highest item index, 1 for two items.
    EXPECT_EQ(window.calls[3], "Gauge2Max 1");
}

// A plain blocking open of a FIFO for reading waits for a writer. A change that let the job do
// that would make this test hang instead of failing.
TEST_F(EncodeJob, FoldersAndOtherNonRegularFilesCannotBeOpened)
{
    std::string folder = Path("sub");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string fifo = Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    FakeFrontEnd window = Encode({folder, fifo});
    Lines expected = {Texts::CannotOpen(folder), Texts::kSkipping,
                      Texts::CannotOpen(fifo), Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
}

TEST_F(EncodeJob, ReadOnlyInputIsPackedAndLeftUntouched)
{
    Bytes text = TextData(2000);
    WriteBytes(Path("ro.txt"), text);
    ASSERT_EQ(chmod(Path("ro.txt").c_str(), 0444), 0);
    FakeFrontEnd window = Encode({Path("ro.txt")});
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::Written(Path("ro.LZS"))}));
    EXPECT_EQ(ReadBytes(Path("ro.txt")), text);
}

// Input and target are the same path here, so the input has to be read completely before the
// target is replaced. The folder listing shows that no temporary file stays beside it.
TEST_F(EncodeJob, PackedFileOfALzsInputReplacesIt)
{
    Bytes text = TextData(4000);
    WriteBytes(Path("old.LZS"), text);
    FakeFrontEnd window = Encode({Path("old.LZS")});
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::Written(Path("old.LZS"))}));
    EXPECT_EQ(ReadBytes(Path("old.LZS")), MakeRecord({.name = "old.LZS", .payload = Compress(text)}));
    EXPECT_EQ(FolderEntries(folder_), Lines{"old.LZS"});
}

// As with unpacked files, the entry at the target is replaced and the file behind the link is left
// alone; lstat is used to look at the entry itself.
TEST_F(EncodeJob, SymbolicLinkAtTheTargetIsReplacedNotFollowed)
{
    WriteBytes(Path("victim"), "keep me");
    ASSERT_EQ(symlink(Path("victim").c_str(), Path("a.LZS").c_str()), 0);
    WriteBytes(Path("a.txt"), TextData(100));
    Encode({Path("a.txt")});
    EXPECT_EQ(ReadBytes(Path("victim")), "keep me");
    struct stat info;
    ASSERT_EQ(lstat(Path("a.LZS").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

// The packed file starts as a new file in the target's folder, which mode 0555 forbids to ordinary
// users. The line names the intended target, not the temporary file that could not be created.
TEST_F(EncodeJob, TargetInAFolderThatCannotBeWrittenIsNotOpened)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    WriteBytes(Path("a.txt"), TextData(100));
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    FakeFrontEnd window = Encode({Path("a.txt")});
    Lines expected = {Texts::CannotOpen(Path("a.LZS")), Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
}

// The limit is INT32_MAX less 4, so 2147483644 is the smallest size refused. The larger ones catch
// a size cut to 32 bits: 2 GiB would turn negative, and 5 GiB would become 1 GiB and look
// acceptable.
TEST_F(EncodeJob, InputsPastTheLargestSizeAreRefusedBeforeReadingWithThatSize)
{
    // The codec's 32-bit sizes must hold the input and its 4 more bytes of
    // encoded bound, so the limit lies just under 2 GiB.
    for (int64_t size : {int64_t{2147483644}, int64_t{INT32_MAX}, int64_t{1} << 31, int64_t{5} << 30}) {
        SCOPED_TRACE(size);
        WriteBytes(Path("big"), "small really");
        FaultyFiles files;
        // Just the reported size is changed. The real file has a few bytes, so the test needs no
        // gigabytes on disk, and the absence of Read calls shows that the size is judged first.
        files.reported_size = size;
        FakeFrontEnd window = Encode({Path("big")}, files);
        Lines expected = {Texts::TooLarge(Path("big"), 2147483643),
                          Texts::kSkipping};
        EXPECT_TRUE(LogHas(window.logs, expected));
        EXPECT_EQ(files.Calls(FileOp::Read), 0);
        EXPECT_FALSE(Exists(Path("big.LZS")));
        EXPECT_EQ(failures_, 1);
    }
}

// File names on Linux are commonly limited to 255 bytes, so an attempt to open this one would fail
// and give the wrong line. The count of 0 opens confirms that the length is checked beforehand.
TEST_F(EncodeJob, NamesLongerThanTheFieldAreRefusedBeforeOpening)
{
    std::string long_path = Path(std::string(257, 'l'));
    FaultyFiles files;
    FakeFrontEnd window = Encode({long_path}, files);
    Lines expected = {Texts::NameTooLong(long_path),
                      Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(files.Calls(FileOp::OpenExisting), 0);
}

// 251 letters and ".txt" make 255 bytes. The name starts at byte 10 of the header and fills it up
// to byte 264, with zeros behind it. The packed file's own name is 255 bytes too, so a temporary
// name made by lengthening it would not fit.
TEST_F(EncodeJob, NameOf255BytesRoundTripsThroughTheField)
{
    std::string name(251, 'n');
    Bytes text = TextData(300);
    WriteBytes(Path(name + ".txt"), text);
    FakeFrontEnd window = Encode({Path(name + ".txt")});
    Bytes packed = ReadBytes(Path(name + ".LZS"));
    ASSERT_GE(packed.size(), 272u);
    EXPECT_EQ(packed.substr(10, 255), name + ".txt");
    EXPECT_EQ(packed.substr(265, 3), Bytes(3, '\0'));

    unlink(Path(name + ".txt").c_str());
    FakeFrontEnd decode({Path(name + ".LZS")});
    EXPECT_EQ(CountedDecodeBatch(decode, CodecEntries, SystemFileAccess()), 0);
    EXPECT_EQ(ReadBytes(Path(name + ".txt")), text);
}


// The decoder cuts a stored name at its last backslash, so "a\b.txt" would come back as "b.txt".
// The job refuses such an input before opening it, which leaves one open and one created file,
// both for "after.txt".
TEST_F(EncodeJob, NameWithABackslashIsRefusedBeforeAnythingIsReadOrWritten)
{
    WriteBytes(Path("a\\b.txt"), TextData(100));
    WriteBytes(Path("after.txt"), TextData(100));
    FaultyFiles files;
    FakeFrontEnd window = Encode({Path("a\\b.txt"), Path("after.txt")}, files);
    Lines expected = {Texts::BackslashInName(Path("a\\b.txt")), Texts::kSkipping,
                      Texts::Written(Path("after.LZS"))};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(files.Calls(FileOp::OpenExisting), 1) << "only the second file is opened";
    EXPECT_EQ(files.Calls(FileOp::CreateBeside), 1);
    EXPECT_FALSE(Exists(Path("a\\b.LZS")));
    EXPECT_EQ(failures_, 1);
}

// The file "00.txt" is there to be hit: a decoder that cut names at a colon would restore the log
// under that name and overwrite it.
TEST_F(EncodeJob, NameWithColonsIsStoredAndRestoredWhole)
{
    Bytes text = TextData(1000);
    WriteBytes(Path("log-12:30:00.txt"), text);
    WriteBytes(Path("00.txt"), "unrelated");
    Encode({Path("log-12:30:00.txt")});
    unlink(Path("log-12:30:00.txt").c_str());
    FakeFrontEnd decode({Path("log-12:30:00.LZS")});
    EXPECT_EQ(CountedDecodeBatch(decode, CodecEntries, SystemFileAccess()), 0);
    EXPECT_EQ(ReadBytes(Path("log-12:30:00.txt")), text);
    EXPECT_EQ(ReadBytes(Path("00.txt")), "unrelated");
}

// Device names and names ending in a dot or a space mean nothing special on
// Linux: they are packed and unpacked like any other.
TEST_F(EncodeJob, NamesThatWindowsRefusesAreFilesLikeAnyOtherHere)
{
    // The packed name replaces what follows the last dot and nothing more, so "COM1.tar.gz"
    // becomes "COM1.tar.LZS". A name without a dot gets the extension added, and a trailing dot
    // counts as the start of an empty extension.
    const std::pair<const char *, const char *> cases[] = {
        {"nul.txt", "nul.LZS"},
        {"COM1.tar.gz", "COM1.tar.LZS"},
        {"con", "con.LZS"},
        {"trailing.", "trailing.LZS"},
        {"space ", "space .LZS"},
    };
    for (const auto &[name, packed] : cases) {
        Bytes text = TextData(500);
        WriteBytes(Path(name), text);
        FakeFrontEnd window = Encode({Path(name)});
        EXPECT_EQ(window.logs, Lines{Texts::Written(Path(packed))}) << name;
        unlink(Path(name).c_str());
        FakeFrontEnd decode({Path(packed)});
        EXPECT_EQ(CountedDecodeBatch(decode, CodecEntries, SystemFileAccess()), 0) << name;
        EXPECT_EQ(ReadBytes(Path(name)), text) << name;
    }
}

// Files under /proc and /sys report a size of 0 and still hold bytes.
TEST_F(EncodeJob, FileWhoseSizeReadsAsZeroIsReadToItsEnd)
{
    Bytes text = TextData(300 << 10);
    WriteBytes(Path("unsized"), text);
    FaultyFiles files;
    // A reported 0 must not be taken as an empty file. The job then reads with ReadSome until the
    // input ends, and the record has to equal that of a file with a known size.
    files.reported_size = 0;
    FakeFrontEnd window = Encode({Path("unsized")}, files);
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::Written(Path("unsized.LZS"))}));
    EXPECT_EQ(ReadBytes(Path("unsized.LZS")), MakeRecord({.name = "unsized", .payload = Compress(text)}));

    // Lets the first ReadSome succeed and the second fail. The bytes already read must not be
    // packed as if they were the whole file.
    FaultyFiles failing(FileOp::ReadSome, 2);
    failing.reported_size = 0;
    window = Encode({Path("unsized")}, failing);
    Lines expected = {Texts::CannotRead(Path("unsized")), Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
}

TEST_F(EncodeJob, ProcFileIsPackedWithItsContents)
{
    Bytes version = ReadBytes("/proc/version");
    ASSERT_FALSE(version.empty());
    // The packed file is made beside the path given, so a link in the test folder keeps the output
    // out of /proc. A link is followed when it is the input, unlike one at the target, and the
    // record takes the link's name.
    ASSERT_EQ(symlink("/proc/version", Path("version").c_str()), 0);
    Encode({Path("version")});
    unlink(Path("version").c_str());
    FakeFrontEnd decode({Path("version.LZS")});
    ASSERT_EQ(CountedDecodeBatch(decode, CodecEntries, SystemFileAccess()), 0);
    EXPECT_EQ(ReadBytes(Path("version")), version);
}

// A folder so deep that its path and the temporary file's name together
// pass PATH_MAX, while the target's path itself still fits.
TEST_F(EncodeJob, TargetNearPathMaxIsWrittenAndUnpacked)
{
    std::string deep = folder_;
    // Adds a slash and at most 200 letters per round, below the usual limit of 255 for one name.
    // With a PATH_MAX of 4096 the folder's path ends at 4070 or 4071 bytes, so "/a.txt" still fits
    // while a slash and a 28-byte temporary name do not.
    while (deep.size() < PATH_MAX - 26) {
        std::string step = std::string(std::min<size_t>(200, PATH_MAX - 26 - deep.size()), 'd');
        deep += "/" + step;
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << deep.size();
    }
    Bytes text = TextData(2000);
    std::string input = deep + "/a.txt";
    ASSERT_LT(input.size(), static_cast<size_t>(PATH_MAX));
    ASSERT_GT(deep.size() + 1 + 28, static_cast<size_t>(PATH_MAX)) << "the temporary's path does not fit";
    WriteBytes(input, text);
    FakeFrontEnd window = Encode({input});
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::Written(deep + "/a.LZS")}));
    unlink(input.c_str());
    FakeFrontEnd decode({deep + "/a.LZS"});
    EXPECT_EQ(CountedDecodeBatch(decode, CodecEntries, SystemFileAccess()), 0) << decode.logs.front();
    EXPECT_EQ(ReadBytes(input), text);
    EXPECT_EQ(FolderEntries(deep), (Lines{"a.LZS", "a.txt"}));

    // A stored name that takes the output's whole path past PATH_MAX: only
    // the name itself has to fit.
    std::string long_name(100, 'n');
    WriteBytes(deep + "/long.LZS", MakeRecord({.name = long_name, .payload = Compress(text)}));
    FakeFrontEnd long_decode({deep + "/long.LZS"});
    EXPECT_EQ(CountedDecodeBatch(long_decode, CodecEntries, SystemFileAccess()), 0) << long_decode.logs.front();
    // The output's full path is too long for a system call, so it is looked up by its bare name
    // relative to a descriptor of the folder. O_PATH is enough for that.
    int folder = open(deep.c_str(), O_PATH | O_DIRECTORY);
    struct stat info;
    EXPECT_EQ(fstatat(folder, long_name.c_str(), &info, 0), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(text.size()));
    close(folder);
}

}  // namespace
