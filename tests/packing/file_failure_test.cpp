// Every call of the file layer made to fail in turn: each failure gives the
// job's lines, leaves the file that stood at the target as it was, and
// leaves no temporary file behind.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <cstdio>
#include <new>
#include <set>

namespace {

using Lines = std::vector<std::string>;

// What a batch makes of one file. When decoding, the input is the packed file and the target is
// the unpacked one; NotDecoded can arise only there.
enum class Outcome { Written, CannotOpenInput, CannotReadInput, CannotOpenTarget, CannotWriteTarget, NotDecoded };

// The number counts calls of this one operation from 1, not calls of the file layer as a whole.
// Close 1 is therefore the input's close and Close 2 that of the file being written.
struct FaultCase {
    FileOp op;
    int nth;
    Outcome outcome;
};

std::string Describe(const FaultCase &c)
{
    return "call " + std::to_string(c.nth) + " of operation " + std::to_string(static_cast<int>(c.op));
}

// Turns an outcome into its log lines. Failures to open, read or write name the file concerned and
// are followed by the skipping line; a failed decode has a single line without a name.
Lines ExpectedLines(Outcome outcome, const std::string &input, const std::string &target)
{
    switch (outcome) {
    case Outcome::Written:
        return {Texts::Written(target)};
    case Outcome::CannotOpenInput:
        return {Texts::CannotOpen(input), Texts::kSkipping};
    case Outcome::CannotReadInput:
        return {Texts::CannotRead(input), Texts::kSkipping};
    case Outcome::CannotOpenTarget:
        return {Texts::CannotOpen(target), Texts::kSkipping};
    case Outcome::CannotWriteTarget:
        return {Texts::CannotWrite(target), Texts::kSkipping};
    case Outcome::NotDecoded:
        return {Texts::kDecodeFailed};
    }
    // None of the listed outcomes gets here; the return gives the function a value on the path
    // past the switch.
    return {};
}

// Compares the folder's listing before and after a batch, which exposes temporary files whatever
// they are called. This works only if the target already exists when the first listing is taken,
// since a newly created target would count as a difference.
class FileFailure : public PackingTest {
protected:
    void ExpectOutcome(const FaultCase &c, const FakeFrontEnd &window, int failures, const std::string &input,
                       const std::string &target, const Bytes &written, const Lines &folder_before)
    {
        ExpectOutcome(c.outcome, Describe(c), window, failures, input, target, written, folder_before);
    }

    // Encodes input over a target that stood before, the file layer failing
    // as set, and checks the outcome.
    void EncodeAndExpect(FaultyFiles &files, Outcome outcome, const std::string &what, const std::string &input,
                         const std::string &target, const Bytes &packed)
    {
        // Has to come before the listing, and has to be repeated for each case because a
        // successful one replaces these contents with a packed file.
        WriteBytes(target, "stood before");
        Lines before = FolderEntries(folder_);
        FakeFrontEnd window({input});
        int failures = CountedEncodeBatch(window, CodecEntries, files);
        ExpectOutcome(outcome, what, window, failures, input, target, packed, before);
    }

    // Holds the checks shared by all outcomes: the lines, one failure for anything but Written,
    // the target either complete or exactly as it stood, and an unchanged set of names in the
    // folder.
    void ExpectOutcome(Outcome outcome, const std::string &what, const FakeFrontEnd &window, int failures,
                       const std::string &input, const std::string &target, const Bytes &written,
                       const Lines &folder_before)
    {
        EXPECT_TRUE(LogHas(window.logs, ExpectedLines(outcome, input, target))) << what;
        EXPECT_EQ(failures, outcome == Outcome::Written ? 0 : 1) << what;
        if (outcome == Outcome::Written)
            EXPECT_EQ(ReadBytes(target), written) << what;
        else
            EXPECT_EQ(ReadBytes(target), "stood before") << what;
        EXPECT_EQ(FolderEntries(folder_), folder_before) << what;
    }
};

// The two closes differ. When the input is closed its bytes are already in memory, so a failure
// there does no harm. A failing close of the packed file may mean lost writes, so the target must
// not be replaced.
TEST_F(FileFailure, EncodeToFile)
{
    // Calls in order: open, size, read, close of the input; create, header
    // write, payload write, preparation, close and rename of the packed file.
    const FaultCase cases[] = {
        {FileOp::OpenExisting, 1, Outcome::CannotOpenInput},
        {FileOp::Size, 1, Outcome::CannotReadInput},
        {FileOp::Read, 1, Outcome::CannotReadInput},
        {FileOp::Close, 1, Outcome::Written},
        {FileOp::CreateBeside, 1, Outcome::CannotOpenTarget},
        {FileOp::Write, 1, Outcome::CannotWriteTarget},
        {FileOp::Write, 2, Outcome::CannotWriteTarget},
        {FileOp::PrepareReplace, 1, Outcome::CannotWriteTarget},
        {FileOp::Close, 2, Outcome::CannotWriteTarget},
        {FileOp::Replace, 1, Outcome::CannotWriteTarget},
    };
    Bytes text = TextData(6000);
    std::string input = Path("in.txt"), target = Path("in.LZS");
    WriteBytes(input, text);
    Bytes packed = MakeRecord({.name = "in.txt", .payload = Compress(text)});
    for (const FaultCase &c : cases) {
        FaultyFiles files(c.op, c.nth);
        EncodeAndExpect(files, c.outcome, Describe(c), input, target, packed);
        EXPECT_EQ(ReadBytes(input), text) << Describe(c);
    }
}

// Read 1 fetches the header and Read 2 the payload. With its last record read, the packed file is
// closed before the output is created, which makes Close 1 the harmless one here as well.
TEST_F(FileFailure, DecodeFile)
{
    // Calls in order: open, size, header read, payload read and close of the
    // packed file (its last record is read); create, write, preparation,
    // close and rename of the output.
    const FaultCase cases[] = {
        {FileOp::OpenExisting, 1, Outcome::CannotOpenInput},
        {FileOp::Size, 1, Outcome::CannotReadInput},
        {FileOp::Read, 1, Outcome::CannotReadInput},
        {FileOp::Read, 2, Outcome::CannotReadInput},
        {FileOp::Close, 1, Outcome::Written},
        {FileOp::CreateBeside, 1, Outcome::CannotOpenTarget},
        {FileOp::Write, 1, Outcome::CannotWriteTarget},
        {FileOp::PrepareReplace, 1, Outcome::CannotWriteTarget},
        {FileOp::Close, 2, Outcome::CannotWriteTarget},
        {FileOp::Replace, 1, Outcome::CannotWriteTarget},
    };
    Bytes text = TextData(6000);
    std::string packed = Path("p.LZS"), target = Path("out.txt");
    WriteBytes(packed, MakeRecord({.name = "out.txt", .payload = Compress(text)}));
    for (const FaultCase &c : cases) {
        WriteBytes(target, "stood before");
        Lines before = FolderEntries(folder_);
        FaultyFiles files(c.op, c.nth);
        FakeFrontEnd window({packed});
        int failures = CountedDecodeBatch(window, CodecEntries, files);
        ExpectOutcome(c, window, failures, packed, target, text, before);
    }
}

// Large files take other ways: an input or payload of 8 MiB and more is
// read in pieces by several threads, and a record that decodes to 1 MiB or
// more is decoded into its mapped output file.
struct LargeCase {
    const char *what;
    // A set, so that one run can fail at several calls; an empty set runs without a fault.
    std::set<FaultyFiles::Fault> faults;
    Outcome outcome;
    bool cut_maps = false;
    bool shorten_maps = false;
};

// 9 MiB lies above the 8 MiB from which pieces are used, so the faults are placed on ReadAt
// instead of Read. Write 2 is the payload, as the header is written first.
TEST_F(FileFailure, EncodeToFileOfALargeInputReadInPieces)
{
    // Its 9 MiB are read in three pieces.
    const LargeCase cases[] = {
        {"no fault", {}, Outcome::Written},
        {"first piece", {{FileOp::ReadAt, 1}}, Outcome::CannotReadInput},
        {"last piece", {{FileOp::ReadAt, 3}}, Outcome::CannotReadInput},
        {"payload write", {{FileOp::Write, 2}}, Outcome::CannotWriteTarget},
    };
    Bytes text = TextData(9 << 20);
    std::string input = Path("in.txt"), target = Path("in.LZS");
    WriteBytes(input, text);
    Bytes packed = MakeRecord({.name = "in.txt", .payload = Compress(text)});
    for (const LargeCase &c : cases) {
        FaultyFiles files(c.faults);
        EncodeAndExpect(files, c.outcome, c.what, input, target, packed);
    }
}

// The text decodes to 3 MiB and goes through the mapped output, while the 9 MiB of raw noise are
// read in pieces. Each fault must either be made good by another way of writing or leave the old
// target in place.
TEST_F(FileFailure, DecodeFileOfALargeRecord)
{
    Bytes text = TextData(3 << 20), noise = NoiseData(9 << 20);
    Bytes stream = Compress(text);
    Bytes cut_stream = stream.substr(0, stream.size() - 100);
    // Payload and contents are references, which avoids copying megabytes into the table. They
    // refer to locals declared above it that outlive the loop.
    struct RecordCase {
        LargeCase fault;
        const Bytes &payload;
        uint8_t compressed;
        const Bytes &contents;
    };
    // A failed map or a single failed create still ends in a written file, because the job tries
    // again without the map; it gives up when the second create fails too. A failed unmap or a
    // file cut under the map is a write failure, since the decoded bytes may not all be in the
    // file.
    const RecordCase cases[] = {
        {{"decoded in place", {}, Outcome::Written}, stream, 1, text},
        {{"no map: written", {{FileOp::MapForWriting, 1}}, Outcome::Written}, stream, 1, text},
        {{"first create", {{FileOp::CreateBeside, 1}}, Outcome::Written}, stream, 1, text},
        {{"both creates", {{FileOp::CreateBeside, 1}, {FileOp::CreateBeside, 2}}, Outcome::CannotOpenTarget},
         stream, 1, text},
        {{"map lost", {{FileOp::Unmap, 1}}, Outcome::CannotWriteTarget}, stream, 1, text},
        {{"file cut under the map", {}, Outcome::CannotWriteTarget, true}, stream, 1, text},
        {{"file cut under the map, its last page kept", {}, Outcome::CannotWriteTarget, false, true},
         stream, 1, text},
        {{"preparation", {{FileOp::PrepareReplace, 1}}, Outcome::CannotWriteTarget}, stream, 1, text},
        {{"stream cut short", {}, Outcome::NotDecoded}, cut_stream, 1, text},
        {{"raw, in pieces", {}, Outcome::Written}, noise, 0, noise},
        {{"raw, a piece", {{FileOp::ReadAt, 2}}, Outcome::CannotReadInput}, noise, 0, noise},
    };
    std::string packed = Path("p.LZS"), target = Path("out.txt");
    for (const RecordCase &c : cases) {
        WriteBytes(packed, MakeRecord({.name = "out.txt", .payload = c.payload, .compressed = c.compressed}));
        WriteBytes(target, "stood before");
        Lines before = FolderEntries(folder_);
        FaultyFiles files(c.fault.faults);
        files.cut_maps = c.fault.cut_maps;
        files.shorten_maps = c.fault.shorten_maps;
        FakeFrontEnd window({packed});
        int failures = CountedDecodeBatch(window, CodecEntries, files);
        ExpectOutcome(c.fault.outcome, c.fault.what, window, failures, packed, target, c.contents, before);
    }
}

// Memory running out in the middle of a file (std::bad_alloc thrown from a
// file call) fails that file with its lines; the batch goes on with the
// next, and nothing of the failed file is left behind.
struct ShortageCase {
    const char *what;
    // Whether the three inputs go into one merged file or each into its own packed file.
    bool merge;
    FileOp op;
    int nth;
};

// Each input takes one read and two writes, so Read 2 belongs to b, Write 3 is b's header and
// Write 4 its payload. In the merged payload case b's header is already in the file and has to be
// taken out again, or c's record would not follow directly on a's.
TEST_F(FileFailure, MemoryRunningOutFailsOnlyItsFile)
{
    // Encode calls: a's read, then its header and payload writes; then b's.
    const ShortageCase cases[] = {
        {"input read", false, FileOp::Read, 2},
        {"payload write", false, FileOp::Write, 4},
        {"record header, merged", true, FileOp::Write, 3},
        {"record payload, merged", true, FileOp::Write, 4},
    };
    const Bytes texts[] = {TextData(6000, 1), TextData(6000, 2), TextData(6000, 3)};
    const std::string names[] = {"a.txt", "b.txt", "c.txt"};
    std::vector<std::string> inputs;
    for (int i = 0; i < 3; i++) {
        inputs.push_back(Path(names[i]));
        WriteBytes(inputs.back(), texts[i]);
    }
    const Lines inputs_only = FolderEntries(folder_);
    for (const ShortageCase &c : cases) {
        FaultyFiles files;
        // The counter lives in the closure and moves only for the chosen operation. Because it is
        // compared for equality, the exception is thrown once and c is packed without trouble.
        files.on_call = [&, calls = 0](FileOp op) mutable {
            if (op == c.op && ++calls == c.nth)
                throw std::bad_alloc();
        };
        FakeFrontEnd window(inputs);
        window.merge_checked = c.merge;
        window.merge_file_name = Path("all.lmf");
        int failures = CountedEncodeBatch(window, CodecEntries, files);
        EXPECT_EQ(failures, 1) << c.what;
        const std::string target = c.merge ? Path("all.lmf") : Path("b.LZS");
        // In a merge the written line names the merged file for each record added, so the same
        // line is expected before and after b's failure.
        Lines expected = {Texts::Written(c.merge ? target : Path("a.LZS")), Texts::NoMemory(inputs[1]),
                          Texts::kSkipping, Texts::Written(c.merge ? target : Path("c.LZS"))};
        EXPECT_TRUE(LogHas(window.logs, expected)) << c.what;
        Bytes a = MakeRecord({.name = "a.txt", .payload = Compress(texts[0])});
        Bytes c_record = MakeRecord({.name = "c.txt", .payload = Compress(texts[2])});
        if (c.merge) {
            EXPECT_EQ(ReadBytes(target), a + c_record) << c.what;
        } else {
            EXPECT_EQ(ReadBytes(Path("a.LZS")), a) << c.what;
            EXPECT_EQ(ReadBytes(Path("c.LZS")), c_record) << c.what;
            EXPECT_FALSE(Exists(target)) << c.what;
        }
        // Takes away the expected packed files, whichever of them this case made, so that anything
        // else still listed is a leftover. It also gives the next case a fresh folder.
        for (const char *packed : {"a.LZS", "c.LZS", "all.lmf"})
            std::remove(Path(packed).c_str());
        EXPECT_EQ(FolderEntries(folder_), inputs_only) << c.what;
    }
}

// The decoding side of the same rule: the exception strikes at the second Read, after the header
// of the first packed file. That file counts as the one failure and leaves no "a.txt", and the
// second is unpacked as usual.
TEST_F(FileFailure, MemoryRunningOutFailsOnlyItsPackedFile)
{
    const Bytes texts[] = {TextData(6000, 1), TextData(6000, 2)};
    const std::string packed[] = {Path("a.LZS"), Path("b.LZS")};
    for (int i = 0; i < 2; i++)
        WriteBytes(packed[i], MakeRecord({.name = i == 0 ? "a.txt" : "b.txt", .payload = Compress(texts[i])}));
    const Lines before = FolderEntries(folder_);
    FaultyFiles files;
    // The first packed file's payload read.
    files.on_call = [calls = 0](FileOp op) mutable {
        if (op == FileOp::Read && ++calls == 2)
            throw std::bad_alloc();
    };
    FakeFrontEnd window({packed[0], packed[1]});
    EXPECT_EQ(CountedDecodeBatch(window, CodecEntries, files), 1);
    EXPECT_TRUE(LogHas(window.logs, {Texts::NoMemory(packed[0]), Texts::kSkipping, Texts::Written(Path("b.txt"))}));
    EXPECT_EQ(ReadBytes(Path("b.txt")), texts[1]);
    EXPECT_FALSE(Exists(Path("a.txt")));
    // The one expected output is removed so that the listing can be compared with the one taken
    // before the batch.
    std::remove(Path("b.txt").c_str());
    EXPECT_EQ(FolderEntries(folder_), before);
}

}  // namespace
