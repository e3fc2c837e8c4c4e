// A look over the records of a packed file that takes only the first bytes
// of each payload, by seeking and, in a file layer that cannot, by reading.
#include "FaultyFiles.h"
#include "RecordWalk.h"
#include "packing_test_support.h"

namespace {

class RecordSkim : public PackingTest {};

struct Skimmed {
    std::vector<std::string> names;
    std::vector<std::string> prefixes;
    WalkStep last = WalkStep::Ready;
};

Skimmed SkimAll(FileAccess &files, const std::string &path)
{
    Skimmed seen;
    RecordWalk walk(files);
    if (!walk.Open(path))
        return seen;
    TPackHeader header{};
    while ((seen.last = walk.NextHeader(header)) == WalkStep::Ready) {
        seen.names.push_back(walk.Name());
        std::string prefix;
        seen.last = walk.SkimPayload(header, prefix, 4);
        if (seen.last != WalkStep::Ready)
            break;
        seen.prefixes.push_back(prefix);
        if (walk.AtEnd())
            break;
    }
    return seen;
}

TEST_F(RecordSkim, EveryRecordInOrderWithTheStartOfItsPayload)
{
    WriteBytes(Path("all.lmf"), MakeRecord({"a.txt", TextData(100000), 0}) + MakeRecord({"b.txt", "xy", 0}) +
                                    MakeRecord({"c.txt", "", 0}) + MakeRecord({"d.txt", "last one", 0}));
    FaultyFiles reading_only;  // without a seek of its own
    for (FileAccess *files : {&SystemFileAccess(), static_cast<FileAccess *>(&reading_only)}) {
        Skimmed seen = SkimAll(*files, Path("all.lmf"));
        EXPECT_EQ(seen.names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
        EXPECT_EQ(seen.prefixes, (std::vector<std::string>{TextData(100000).substr(0, 4), "xy", "", "last"}));
        EXPECT_EQ(seen.last, WalkStep::Ready);
    }
}

TEST_F(RecordSkim, PayloadPastTheEndOfTheFileIsAFailedRead)
{
    WriteBytes(Path("cut.LZS"), MakeRecord({"a.txt", "abc", 0}) + MakeRecord({"b.txt", "short", 0, kPackVersion, "LZSS", 6}));
    Skimmed seen = SkimAll(SystemFileAccess(), Path("cut.LZS"));
    EXPECT_EQ(seen.names, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(seen.last, WalkStep::ReadFailed);
}

}  // namespace
