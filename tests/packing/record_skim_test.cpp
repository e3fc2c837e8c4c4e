// A look over the records of a packed file that takes only the first bytes
// of each payload, by seeking and, in a file layer that cannot, by reading.
#include "FaultyFiles.h"
#include "PendingOutput.h"
#include "RecordWalk.h"
#include "packing_test_support.h"

namespace {

class RecordSkim : public PackingTest {};

// A name is stored before its payload is skimmed, so a record that fails there leaves names one
// entry longer than prefixes.
struct Skimmed {
    std::vector<std::string> names;
    std::vector<std::string> prefixes;
    // A file that cannot be opened also comes back as Ready, with both lists empty, so the tests
    // compare the names as well.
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
        // Leaving here keeps the step of the last payload; one more NextHeader would overwrite it.
        if (walk.AtEnd())
            break;
    }
    return seen;
}

TEST_F(RecordSkim, EveryRecordInOrderWithTheStartOfItsPayload)
{
    // The payloads lie on both sides of the four-byte limit: 100000 bytes give 4, "xy" gives 2,
    // the empty one none.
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
    // The four bytes asked for are there in the second payload, yet the skim has to notice that
    // the rest is cut off.
    WriteBytes(Path("cut.LZS"), MakeRecord({"a.txt", "abc", 0}) + MakeRecord({"b.txt", "short", 0, kPackVersion, "LZSS", 6}));
    Skimmed seen = SkimAll(SystemFileAccess(), Path("cut.LZS"));
    EXPECT_EQ(seen.names, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(seen.last, WalkStep::ReadFailed);
}

// A packed file past 4 GiB, its first two records holes of the largest size
// a record can state, the third a payload worth a map beyond 4 GiB: taken,
// it holds its own bytes, whatever the program's address size.
TEST_F(RecordSkim, PayloadPastFourGibibytesIsTakenWhole)
{
    constexpr int32_t kHole = 0x7fffffff;
    const Bytes wanted = NoiseData(PendingOutput::kWorthAMap);
    FileAccess &files = SystemFileAccess();
    std::string temp;
    FileHandle file = files.CreateBeside(Path("huge.LZS"), temp);
    ASSERT_NE(file, kNoFile);
    int64_t end = 0;
    for (const char *name : {"a.bin", "b.bin"}) {
        const Bytes header = MakeRecord({name, "", 0, kPackVersion, "LZSS", kHole});
        ASSERT_TRUE(files.Write(file, header.data(), header.size()));
        end += static_cast<int64_t>(header.size()) + kHole;
        ASSERT_TRUE(files.Truncate(file, end));  // a hole: no disk taken
    }
    const Bytes last = MakeRecord({"c.bin", wanted, 0});
    ASSERT_TRUE(files.Write(file, last.data(), last.size()));
    ASSERT_TRUE(files.Close(file));
    ASSERT_TRUE(files.Replace(temp, Path("huge.LZS")));

    RecordWalk walk(files);
    ASSERT_TRUE(walk.Open(Path("huge.LZS")));
    TPackHeader header{};
    std::string prefix;
    for (int skimmed = 0; skimmed < 2; skimmed++) {
        ASSERT_EQ(walk.NextHeader(header), WalkStep::Ready);
        ASSERT_EQ(walk.SkimPayload(header, prefix, 0), WalkStep::Ready);
    }
    ASSERT_EQ(walk.NextHeader(header), WalkStep::Ready);
    ASSERT_GT(walk.PayloadOffset(), int64_t{1} << 32);
    ByteBuffer buffer;
    const uint8_t *payload = nullptr;
    ASSERT_EQ(walk.TakePayload(header, buffer, payload), WalkStep::Ready);
    EXPECT_TRUE(Bytes(reinterpret_cast<const char *>(payload), wanted.size()) == wanted);
    EXPECT_TRUE(walk.PayloadWhole());
}

}  // namespace
