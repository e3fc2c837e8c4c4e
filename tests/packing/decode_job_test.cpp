// The decode batch: every record of every listed packed file unpacked into
// the packed file's folder, until the last record or the first failure.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "StreamBounds.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// Fixture for the decode tests. A test writes a packed file with Packed, runs it through Decode,
// then checks the returned window's calls, logs and states, the files left in the test folder, and
// failures_.
class DecodeJob : public PackingTest {
protected:
    // Runs one whole batch over the items before returning the window, so what the caller sees is
    // the final state. Each call overwrites failures_, so a test that decodes in a loop has to
    // check the count inside the loop.
    FakeFrontEnd Decode(std::vector<std::string> items, FileAccess &files = SystemFileAccess())
    {
        FakeFrontEnd window(std::move(items));
        failures_ = CountedDecodeBatch(window, CodecEntries, files);
        return window;
    }

    // A packed file in the test folder made of the given records.
    std::string Packed(const std::vector<RecordSpec> &records, const Bytes &tail = "")
    {
        Bytes contents;
        for (const RecordSpec &record : records)
            contents += MakeRecord(record);
        // The name is fixed, so a second call replaces the packed file of the first. The tail goes
        // behind the last record as bare bytes, without a header.
        WriteBytes(Path("in.lmf"), contents + tail);
        return Path("in.lmf");
    }

    std::string Ok(const std::string &name) { return Texts::Written(Path(name)); }

    int failures_ = 0;
};

// Leaves the record's compressed field at its default, while Raw has to set it to 0 so that the
// payload is taken as the file's contents themselves.
RecordSpec Compressed(const std::string &name, const Bytes &data)
{
    return {.name = name, .payload = Compress(data)};
}

RecordSpec Raw(const std::string &name, const Bytes &data)
{
    return {.name = name, .payload = data, .compressed = 0};
}

TEST_F(DecodeJob, EmptyListChangesNothing)
{
    EXPECT_TRUE(Decode({}).calls.empty());
}

// Packs four files, deletes them and unpacks them again. The 3 MiB text passes the 1 MiB from
// which a record is decoded into its mapped output, while the binary file holds NUL and 0xff
// bytes. Its 8-byte literal needs the explicit length, or the string would end at the leading NUL.
TEST_F(DecodeJob, RoundTripOfEveryKindOfFile)
{
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"empty", ""}, {"noise.bin", NoiseData(7000)}, {"text.txt", TextData(3 << 20)},
        {"binary.dat", Bytes("\x00\x01\x02\xff\x00\x00\x00\x7f", 8) + Bytes(5000, '\0')}};
    std::vector<std::string> inputs;
    for (const auto &[name, data] : files) {
        WriteBytes(Path(name), data);
        inputs.push_back(Path(name));
    }
    FakeFrontEnd encode(inputs);
    ASSERT_EQ(CountedEncodeBatch(encode, CodecEntries, SystemFileAccess()), 0);
    // With the inputs gone, whatever is read back below must have come out of the packed files.
    for (const auto &[name, data] : files)
        unlink(Path(name).c_str());

    FakeFrontEnd window = Decode({Path("empty.LZS"), Path("noise.LZS"), Path("text.LZS"), Path("binary.LZS")});
    EXPECT_EQ(failures_, 0);
    for (const auto &[name, data] : files)
        EXPECT_EQ(ReadBytes(Path(name)), data) << name;
    // The empty file's record is a header alone, so its payload would start at 0x0110, which is
    // 272. The zero size is reported and the file is still written, without counting as a failure.
    Lines logs = {Texts::SizeZeroAt(0x0110), Ok("empty"), Ok("noise.bin"),
                  Ok("text.txt"), Ok("binary.dat")};
    EXPECT_TRUE(LogHas(window.logs, logs));
    EXPECT_TRUE(window.items.empty());
}

// Compares the complete sequence of calls on the window. Gauge 1 takes each record's payload size:
// 5 for "first", then 6 for "second". That last size is set before the name is found to be taken,
// so the second "b" gets its gauge but no writing state, and the file keeps "first".
TEST_F(DecodeJob, MergedFileUnpacksInRecordOrderAndTheFirstOfANameStays)
{
    Bytes text = TextData(20000);
    std::string packed = Packed({Compressed("a.txt", text), Raw("b", "first"), Raw("b", "second")});
    FakeFrontEnd window = Decode({packed});
    Lines expected = {"Encode off", "Decode off", "Drop off", "Gauge2Max 0", "Select 0",
                      "State " + std::string(Texts::kFileOpen),
                      "State " + std::string(Texts::kDecoding), "Gauge1Max " + std::to_string(Compress(text).size()),
                      "State " + std::string(Texts::kFileWriting), "Log " + Ok("a.txt"),
                      "Gauge1Max 5", "State " + std::string(Texts::kFileWriting), "Log " + Ok("b"),
                      "Gauge1Max 6", "Log " + Texts::WouldReplaceBatchFile(Path("b")),
                      "Log " + std::string(Texts::kSkipping), "Gauge1 0", "Gauge2 0", "ClearSelection", "RemoveAllItems", "Gauge2 0",
                      "Drop on", "Encode on", "Decode on", "State " + std::string(Texts::kDone)};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(ReadBytes(Path("a.txt")), text);
    EXPECT_EQ(ReadBytes(Path("b")), "first");
}

// Puts a refused header between two good raw records. The record before it stays unpacked on disk,
// the one behind it is not reached, and the packed file counts as one failure. Of these refusals,
// the missing magic alone is followed by a position line.
TEST_F(DecodeJob, RefusedHeadersEndTheWalkAfterTheRecordsBeforeThem)
{
    struct Case {
        const char *what;
        RecordSpec second;
        Lines lines;
    };
    // A header of 272 bytes and the 3 bytes of "abc" put the second record at 275, which is 0x113.
    const int64_t second_at = 272 + 3;
    // The last four cases are names that leave nothing usable as a file name: an empty one, the
    // two folder entries "." and "..", and a path that ends in a backslash, so that nothing
    // remains behind its folder part.
    const Case cases[] = {
        {"magic", {.name = "x", .payload = "", .magic = "LZSX"},
         {Texts::kNoHeader, Texts::PositionAt(0x00000113)}},
        {"version", {.name = "x", .payload = "", .version = 3}, {Texts::kWrongVersion}},
        {"empty name", {.name = "", .payload = "p"}, {Texts::kNameBlanked}},
        {"dot", {.name = ".", .payload = "p"}, {Texts::kNameBlanked}},
        {"dot dot", {.name = "..", .payload = "p"}, {Texts::kNameBlanked}},
        {"folder only", {.name = "C:\\dir\\", .payload = "p"}, {Texts::kNameBlanked}},
    };
    ASSERT_EQ(second_at, 0x113);
    for (const Case &c : cases) {
        std::string packed = Packed({Raw("first", "abc"), c.second, Raw("third", "zzz")});
        FakeFrontEnd window = Decode({packed});
        Lines expected = {Ok("first")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(window.logs, expected) << c.what;
        EXPECT_FALSE(Exists(Path("third"))) << c.what;
        EXPECT_EQ(failures_, 1) << c.what;
        unlink(Path("first").c_str());
    }
}

// The 400 bytes are enough for a 272-byte header, so the magic is compared and fails at position
// 0. The 4 bytes of the other file are too few for a header, which is a read failure. The 4 spare
// bytes accepted behind a last record are not accepted in place of a first one.
TEST_F(DecodeJob, FileThatIsNoPackedFileIsRefusedAtItsFirstHeader)
{
    WriteBytes(Path("long.txt"), TextData(400));
    WriteBytes(Path("short.txt"), "tiny");
    FakeFrontEnd window = Decode({Path("long.txt"), Path("short.txt")});
    Lines expected = {Texts::kNoHeader, Texts::PositionAt(0x00000000),
                      Texts::CannotRead(Path("short.txt")), Texts::kSkipping};
    EXPECT_EQ(window.logs, expected);
    EXPECT_EQ(failures_, 2);
}

// Up to 4 spare bytes end the walk without a line. With 5 or 271 there is too little for another
// header and the read fails. With 272 a full header can be read, and its magic is refused at
// 0x115: the first record's 272 bytes plus its 5 bytes of payload.
TEST_F(DecodeJob, BytesBehindTheLastRecord)
{
    struct Case {
        size_t extra;
        Lines lines_after_record;
    };
    const Case cases[] = {
        {0, {}},
        {4, {}},
        {5, Texts::Skipped(Texts::CannotRead("%s"))},
        {271, Texts::Skipped(Texts::CannotRead("%s"))},
        {272, {Texts::kNoHeader, Texts::PositionAt(0x00000115)}},
    };
    for (const Case &c : cases) {
        std::string packed = Packed({Raw("a", "12345")}, Bytes(c.extra, 'x'));
        FakeFrontEnd window = Decode({packed});
        Lines expected = {Ok("a")};
        // The path of the packed file is not known when the table is built, so the table carries
        // "%s" and each line is copied here to have the path put in.
        for (std::string line : c.lines_after_record) {
            if (size_t at = line.find("%s"); at != std::string::npos)
                line.replace(at, 2, packed);
            expected.push_back(line);
        }
        EXPECT_EQ(window.logs, expected) << c.extra << " extra bytes";
        EXPECT_EQ(ReadBytes(Path("a")), "12345");
    }
}

// If a flag of 2 were taken as raw, the output would hold the compressed stream and the comparison
// with the text would fail.
TEST_F(DecodeJob, CompressedValuesAboveOneReadAsCompressed)
{
    Bytes text = TextData(3000);
    RecordSpec record = Compressed("t.txt", text);
    record.compressed = 2;
    Decode({Packed({record})});
    EXPECT_EQ(ReadBytes(Path("t.txt")), text);
}

// Each payload is marked compressed but cannot be decoded to exactly the size it declares. The
// stream starts with that size, lowest byte first: 5000 is 0x1388, so changing the first byte by
// one declares 5001 or 4999 without a carry into the next byte.
TEST_F(DecodeJob, DamagedStreamsFailAndWriteNothing)
{
    Bytes text = TextData(5000);
    Bytes stream = Compress(text);
    Bytes declared_more = stream;
    declared_more[0] = static_cast<char>(static_cast<uint8_t>(declared_more[0]) + 1);
    Bytes declared_less = stream;
    declared_less[0] = static_cast<char>(static_cast<uint8_t>(declared_less[0]) - 1);
    // Declares 2147483647 bytes and follows the prefix with just 40 bytes of stream, far too few
    // to expand to that size.
    Bytes huge_claim = Bytes("\xff\xff\xff\x7f", 4) + stream.substr(4, 40);
    const std::pair<const char *, Bytes> cases[] = {
        {"cut short", stream.substr(0, stream.size() - 10)},
        {"declares more", declared_more},
        {"decodes to more than declared", declared_less},
        {"declares more than it can expand to", huge_claim},
        {"shorter than the size prefix", "\x05\x00"},
        {"empty payload", ""},
        {"declares nothing", Bytes("\0\0\0\0", 4)},
    };
    for (const auto &[what, payload] : cases) {
        // The old contents must outlive the failed decode, which shows that the target is not
        // touched before a record has been decoded completely.
        WriteBytes(Path("t.txt"), "stood before");
        FakeFrontEnd window = Decode({Packed({{.name = "t.txt", .payload = payload}, Raw("after", "x")})});
        Lines expected = {Texts::kDecodeFailed};
        // An empty payload first gets the zero-size line and then fails, because a compressed
        // record needs at least its size prefix. A raw record of the same size would be written as
        // an empty file.
        if (payload.empty())
            expected.insert(expected.begin(), Texts::SizeZeroAt(0x0110));
        EXPECT_EQ(window.logs, expected) << what;
        // The writing state is absent: the failure comes before the job announces a write. The
        // record "after" is not unpacked either, since a failed decode ends the walk through this
        // packed file.
        EXPECT_EQ(window.states, (Lines{Texts::kFileOpen, Texts::kDecoding, Texts::kDone})) << what;
        EXPECT_EQ(ReadBytes(Path("t.txt")), "stood before") << what;
        EXPECT_FALSE(Exists(Path("after"))) << what;
        EXPECT_EQ(failures_, 1) << what;
    }
}

// The header's size field is set apart from the 10 bytes that really follow. A size of 11 is the
// smallest that passes the end of the file. All four must give the read failure rather than a line
// about memory.
TEST_F(DecodeJob, UntrustedPayloadSizesAreReadFailuresFoundBeforeAllocating)
{
    const std::pair<const char *, int32_t> cases[] = {
        {"negative", -1}, {"most negative", INT32_MIN}, {"more than is left", 11}, {"far more", INT32_MAX}};
    for (const auto &[what, size] : cases) {
        std::string packed = Packed({{.name = "x", .payload = "0123456789", .payload_size = size}});
        FakeFrontEnd window = Decode({packed});
        Lines expected = {Texts::CannotRead(packed), Texts::kSkipping};
        EXPECT_EQ(window.logs, expected) << what;
        EXPECT_FALSE(Exists(Path("x"))) << what;
    }
}

// A stored name loses everything up to its last slash or backslash, so "../escape.txt" lands in
// the folder as "escape.txt". A colon does not separate anything, and "D:drive.txt" stays whole.
TEST_F(DecodeJob, StoredNamesAreConfinedToThePackedFilesFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"../escape.txt", "escape.txt"},
        {"/etc/escape2", "escape2"},
        {"C:\\data\\report.txt", "report.txt"},
        {"D:drive.txt", "D:drive.txt"},
        {"log-12:30:00.txt", "log-12:30:00.txt"},
        {"notes:", "notes:"},
    };
    for (const auto &[stored, written] : cases) {
        FakeFrontEnd window = Decode({Packed({Raw(stored, "contents")})});
        EXPECT_TRUE(LogHas(window.logs, Lines{Ok(written)})) << stored;
        EXPECT_EQ(ReadBytes(Path(written)), "contents") << stored;
    }
    EXPECT_FALSE(Exists(folder_ + "/../escape.txt"));
}

// The output is put in place by replacing the directory entry. Writing through the link would
// change the victim instead. The check needs lstat, because stat would follow a link and report a
// regular file in both cases.
TEST_F(DecodeJob, SymbolicLinkAtTheOutputIsReplacedNotFollowed)
{
    WriteBytes(Path("victim"), "keep me");
    ASSERT_EQ(symlink(Path("victim").c_str(), Path("out.txt").c_str()), 0);
    Decode({Packed({Raw("out.txt", "new")})});
    EXPECT_EQ(ReadBytes(Path("victim")), "keep me");
    struct stat info;
    ASSERT_EQ(lstat(Path("out.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadBytes(Path("out.txt")), "new");
}

// The first record replaces the packed file while it is still being read. On Linux the open
// descriptor keeps the old contents, so "later" is still found. Writing in place or reopening by
// path between records would break this.
TEST_F(DecodeJob, RecordNamedLikeThePackedFileReplacesItOnlyWhenComplete)
{
    Bytes text = TextData(2000);
    std::string packed = Packed({Compressed("in.lmf", text), Raw("later", "still read")});
    FakeFrontEnd window = Decode({packed});
    EXPECT_TRUE(LogHas(window.logs, (Lines{Ok("in.lmf"), Ok("later")})));
    EXPECT_EQ(ReadBytes(packed), text);
    EXPECT_EQ(ReadBytes(Path("later")), "still read");
}

TEST_F(DecodeJob, ReadOnlyPackedFileIsUnpacked)
{
    std::string packed = Packed({Raw("a", "abc")});
    ASSERT_EQ(chmod(packed.c_str(), 0444), 0);
    FakeFrontEnd window = Decode({packed});
    EXPECT_TRUE(LogHas(window.logs, Lines{Ok("a")}));
}

// A file cannot take the place of a folder. The folder holds a file so that the test can also see
// its contents survive the attempt.
TEST_F(DecodeJob, OutputThatCannotBeCreatedIsSkipped)
{
    ASSERT_EQ(mkdir(Path("taken").c_str(), 0755), 0);
    WriteBytes(Path("taken/inside"), "keep");
    std::string packed = Packed({Raw("taken", "abc"), Raw("next", "n")});
    FakeFrontEnd window = Decode({packed});
    Lines expected = {Texts::CannotOpen(Path("taken")), Texts::kSkipping};
    EXPECT_TRUE(LogHas(window.logs, expected));
    EXPECT_EQ(ReadBytes(Path("taken/inside")), "keep");
}

TEST_F(DecodeJob, PackedFileWithoutAFolderPartUnpacksIntoTheWorkingFolder)
{
    Packed({Raw("here.txt", "abc")});
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    FakeFrontEnd window = Decode({"in.lmf"});
    // The working folder belongs to the whole process, so it is put back before any check, ahead
    // of the tests that follow.
    std::filesystem::current_path(saved);
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::Written("here.txt")}));
    EXPECT_EQ(ReadBytes(Path("here.txt")), "abc");
}

// A stream long enough to declare 4 GiB - 1 bytes: a 32-bit program has no
// buffer of that size and one byte more, and says so.
TEST_F(DecodeJob, StreamDeclaringFourGibibytesIsRefusedWhereNoBufferHoldsIt)
{
    if (sizeof(size_t) > 4)
        GTEST_SKIP() << "a 64-bit program has room to try";
    // Every 17 stream bytes can yield at most 144, so the count of groups is rounded up:
    // (4294967295 + 143) / 144 gives 29826162, about 507 million bytes of stream. The 64-bit
    // operand keeps the sum from wrapping in 32 bits.
    constexpr uint32_t kStream = kStreamPrefixSize + 17 * ((UINT32_MAX + uint64_t{143}) / 144);
    ASSERT_GE(MaxExpansion(kStream), UINT32_MAX);
    FileAccess &files = SystemFileAccess();
    std::string temp;
    FileHandle file = files.CreateBeside(Path("huge.LZS"), temp);
    ASSERT_NE(file, kNoFile);
    // Supplies just the 4 prefix bytes, which declare 4294967295, while the header's size field
    // claims the full stream. The file is extended afterwards to match that claim.
    const Bytes record = MakeRecord({"huge.bin", "\xff\xff\xff\xff", 1, kPackVersion, "LZSS", int32_t{kStream}});
    ASSERT_TRUE(files.Write(file, record.data(), record.size()));
    ASSERT_TRUE(files.Truncate(file, static_cast<int64_t>(kHeaderSize) + kStream));  // the rest a hole of zeros
    ASSERT_TRUE(files.Close(file));
    ASSERT_TRUE(files.Replace(temp, Path("huge.LZS")));

    FakeFrontEnd window = Decode({Path("huge.LZS")});
    EXPECT_TRUE(LogHas(window.logs, Lines{Texts::NoMemory(Path("huge.LZS"))}));
    EXPECT_FALSE(std::filesystem::exists(Path("huge.bin")));
}

}  // namespace
