// Every call of the file layer made to fail in turn: each failure gives the
// job's lines, leaves the file that stood at the target as it was, and
// leaves no temporary file behind.
#include "FakeWindow.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "PackingTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

enum class Outcome { Written, CannotOpenInput, CannotReadInput, CannotOpenTarget, CannotWriteTarget };

struct FaultCase {
    FileOp op;
    int nth;
    Outcome outcome;
};

std::string Describe(const FaultCase &c)
{
    return "call " + std::to_string(c.nth) + " of operation " + std::to_string(static_cast<int>(c.op));
}

Lines ExpectedLines(Outcome outcome, const std::string &input, const std::string &target)
{
    switch (outcome) {
    case Outcome::Written:
        return {"WRITE_" + target + " -> OK."};
    case Outcome::CannotOpenInput:
        return {"Error : " + input + " can not be open.", "* skipping this file !"};
    case Outcome::CannotReadInput:
        return {"Error : " + input + " can not be read !", "* skipping this file !"};
    case Outcome::CannotOpenTarget:
        return {"Error : " + target + " can not be open.", "* skipping this file !"};
    case Outcome::CannotWriteTarget:
        return {"Error : " + target + " can not be write !", "* skipping this file !"};
    }
    return {};
}

class FileFailure : public PackingTest {
protected:
    void ExpectOutcome(const FaultCase &c, const FakeWindow &window, int failures, const std::string &input,
                       const std::string &target, const Bytes &written, const Lines &folder_before)
    {
        EXPECT_EQ(window.logs, ExpectedLines(c.outcome, input, target)) << Describe(c);
        EXPECT_EQ(failures, c.outcome == Outcome::Written ? 0 : 1) << Describe(c);
        if (c.outcome == Outcome::Written)
            EXPECT_EQ(ReadBytes(target), written) << Describe(c);
        else
            EXPECT_EQ(ReadBytes(target), "stood before") << Describe(c);
        EXPECT_EQ(FolderEntries(folder_), folder_before) << Describe(c);
    }
};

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
        WriteBytes(target, "stood before");
        Lines before = FolderEntries(folder_);
        FaultyFiles files(c.op, c.nth);
        FakeWindow window({input});
        int failures = CountedEncodeBatch(window, CodecEntries, files);
        ExpectOutcome(c, window, failures, input, target, packed, before);
        EXPECT_EQ(ReadBytes(input), text) << Describe(c);
    }
}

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
        FakeWindow window({packed});
        int failures = CountedDecodeBatch(window, CodecEntries, files);
        ExpectOutcome(c, window, failures, packed, target, text, before);
    }
}

}  // namespace
