// A batch writes into the folder it found, and nowhere else: when the path of
// a target's folder is given to another folder while the batch runs (the
// folder renamed and a symbolic link put in its place), every later file of
// that packed file, that merged file or that -C run still goes into the
// folder as it was. The test makes the swap at a chosen step of the batch.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

Bytes Raw(const std::string &name, const Bytes &contents)
{
    return MakeRecord({name, contents, 0});
}

struct SwapCase {
    const char *what;
    Lines items;                // in the test folder
    bool decode = true;
    std::string merge_into;     // encode into this merged file
    std::string output_folder;  // decode into this folder (-C)
    std::string swapped;        // the folder whose path is given to the other one
    std::string swap_after;     // the state text, or the file written (in the test folder), after
                                // which the swap comes
    Lines moved_holds;          // what the swapped folder holds after the batch
};

void PrintTo(const SwapCase &c, std::ostream *os)
{
    *os << c.what;
}

class FolderSwap : public PackingTest, public testing::WithParamInterface<SwapCase> {
protected:
    void SetUp() override
    {
        PackingTest::SetUp();
        for (const char *folder : {"sub", "out", "elsewhere"})
            ASSERT_EQ(mkdir(Path(folder).c_str(), 0755), 0);
        WriteBytes(Path("sub/two.lmf"), Raw("r1.txt", "first") + Raw("r2.txt", "second"));
        WriteBytes(Path("sub/c.txt"), TextData(5000));
        WriteBytes(Path("one.LZS"), Raw("r0.txt", "zeroth"));
        WriteBytes(Path("two.lmf"), Raw("r1.txt", "first") + Raw("r2.txt", "second"));
        WriteBytes(Path("a.txt"), TextData(3000));
        WriteBytes(Path("b.txt"), TextData(4000));
    }

    // Gives the folder's path to "elsewhere": the folder moves to
    // folder.moved, and a symbolic link to elsewhere takes its name.
    void Swap(const std::string &folder)
    {
        ASSERT_EQ(rename(Path(folder).c_str(), Path(folder + ".moved").c_str()), 0);
        ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path(folder).c_str()), 0);
    }

    // The report after which the swap comes.
    std::string SwapAfter(const std::string &state_or_written)
    {
        return state_or_written == Texts::kEncoding ? state_or_written : Texts::Written(Path(state_or_written));
    }
};

TEST_P(FolderSwap, LaterFilesGoIntoTheFolderAsItWasFound)
{
    const SwapCase &c = GetParam();
    Lines items;
    for (const std::string &item : c.items)
        items.push_back(Path(item));
    FakeFrontEnd window(items);
    window.merge_checked = !c.merge_into.empty();
    window.merge_file_name = c.merge_into.empty() ? "" : Path(c.merge_into);
    bool swapped = false;
    const std::string swap_after = SwapAfter(c.swap_after);
    window.on_report = [&](const std::string &text) {
        if (!swapped && text == swap_after) {
            swapped = true;
            Swap(c.swapped);
        }
    };
    BatchOptions options;
    if (!c.output_folder.empty())
        options.output_folder = Path(c.output_folder);
    int failures = c.decode ? CountedDecodeBatch(window, CodecEntries, SystemFileAccess(), options)
                            : CountedEncodeBatch(window, CodecEntries, SystemFileAccess(), options);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(failures, 0) << testing::PrintToString(window.logs);
    EXPECT_EQ(FolderEntries(Path("elsewhere")), Lines{});
    EXPECT_EQ(FolderEntries(Path(c.swapped + ".moved")), c.moved_holds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderSwap,
    testing::Values(
        SwapCase{"OwnFolder", {"sub/two.lmf"}, true, "", "", "sub", "sub/r1.txt",
                 {"c.txt", "r1.txt", "r2.txt", "two.lmf"}},
        SwapCase{"OutputFolder", {"two.lmf"}, true, "", "out", "out", "out/r1.txt",
                 {"r1.txt", "r2.txt"}},
        // The -C folder is the same one for every packed file of the run.
        SwapCase{"OutputFolderOfTheRun", {"one.LZS", "two.lmf"}, true, "", "out", "out",
                 "out/r0.txt", {"r0.txt", "r1.txt", "r2.txt"}},
        // A packed file goes beside the input it was read from.
        SwapCase{"BesideTheInput", {"sub/c.txt"}, false, "", "", "sub", Texts::kEncoding,
                 {"c.LZS", "c.txt", "two.lmf"}},
        SwapCase{"MergedFile", {"a.txt", "b.txt"}, false, "sub/all.lmf", "", "sub", "sub/all.lmf",
                 {"all.lmf", "c.txt", "two.lmf"}}),
    [](const testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.what); });

using FolderHolds = PackingTest;

TEST_F(FolderHolds, EveryHeldFolderIsReleased)
{
    FaultyFiles files;
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    WriteBytes(Path("one.LZS"), Raw("r0.txt", "zeroth"));
    WriteBytes(Path("a.txt"), TextData(3000));
    WriteBytes(Path("b.txt"), TextData(4000));
    FakeFrontEnd decode({Path("one.LZS"), Path("missing.lmf"), Path("one.LZS")});
    CountedDecodeBatch(decode, CodecEntries, files, BatchOptions{Path("sub"), false});
    FakeFrontEnd encode({Path("a.txt"), Path("missing.txt"), Path("b.txt")});
    CountedEncodeBatch(encode, CodecEntries, files);
    FakeFrontEnd merge({Path("a.txt"), Path("b.txt")});
    merge.merge_checked = true;
    merge.merge_file_name = Path("sub/all.lmf");
    CountedEncodeBatch(merge, CodecEntries, files);
    Lines held = files.Held();
    Lines released = files.Released();
    EXPECT_FALSE(held.empty());
    std::sort(held.begin(), held.end());
    std::sort(released.begin(), released.end());
    EXPECT_EQ(held, released);
}

}  // namespace
