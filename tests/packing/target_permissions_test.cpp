// Who may read an output: a replaced file keeps its mode, owner and group; a
// new one is never readable by more people than the files it is made from;
// the temporary file is private while it is written.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "OutputSources.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. If stat
// fails the result is ~0u, which lies above 07777 and so equals no expected mode: a missing file
// fails the comparison.
unsigned ModeOf(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
}

// Each test starts under umask 022, set by a member's initialiser. Encode and Decode run a whole
// batch against a fake window, return its count of failures and leave the window's log in logs_,
// where the next batch overwrites it.
class TargetPermissions : public PackingTest {
protected:
    void TearDown() override
    {
        // The umask belongs to the whole process; left at 077 by a test, it would change the files
        // of the tests that follow.
        umask(saved_umask_);
        PackingTest::TearDown();
    }

    // A file with these contents and permission bits.
    void Make(const std::string &name, unsigned mode, const Bytes &contents = TextData(3000))
    {
        WriteBytes(Path(name), contents);
        // The umask narrows the mode a file is created with but not one given by chmod, so the
        // file has exactly these bits. A failed assertion leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(chmod(Path(name).c_str(), mode), 0);
    }

    int Encode(std::vector<std::string> items, FileAccess &files = SystemFileAccess(),
               const std::string &merge_into = "")
    {
        FakeFrontEnd window(std::move(items));
        // An empty name means no merging, so the box and the name cannot disagree.
        window.merge_checked = !merge_into.empty();
        window.merge_file_name = merge_into;
        int failures = CountedEncodeBatch(window, CodecEntries, files);
        // Copied out, as the window ends with this call and tests look at the log afterwards.
        logs_ = window.logs;
        return failures;
    }

    int Decode(std::vector<std::string> items)
    {
        FakeFrontEnd window(std::move(items));
        int failures = CountedDecodeBatch(window, CodecEntries, SystemFileAccess());
        logs_ = window.logs;
        return failures;
    }

    // umask sets the new mask and returns the old one, so one call does both; TearDown needs the
    // old value.
    mode_t saved_umask_ = umask(022);
    Lines logs_;
};

TEST_F(TargetPermissions, PackedFileKeepsTheOwnerBitsItWouldGetAndIsNoWiderThanItsInput)
{
    constexpr unsigned kNew = 0;  // no file stands under the target's name
    struct Case {
        unsigned input;
        mode_t umask;
        unsigned existing;
        unsigned packed;
    };
    // Group and others get the bits that both sides allow. New, input 0644, umask 027: 0666
    // becomes 0640 under the umask, and the input takes nothing more. New, input 0444, umask 022:
    // 0644, as the owner's write bit is not narrowed. Replaced, input 0644, existing 0755: the
    // owner keeps 7, and 5 and 4 share 4 for group and others, giving 0744. Replaced, input 0600,
    // existing 0444: the owner keeps 4 and the rest is cut to 0400.
    const Case cases[] = {
        // A new file: 0666 under the umask, narrowed to the input.
        {0600, 022, kNew, 0600}, {0644, 022, kNew, 0644}, {0644, 027, kNew, 0640}, {0664, 002, kNew, 0664},
        {0755, 022, kNew, 0644}, {0640, 077, kNew, 0600}, {0604, 022, kNew, 0604}, {0660, 002, kNew, 0660},
        // A read-only input still gives a file its owner may write, so that
        // packing it again is not refused as write-protected.
        {0444, 022, kNew, 0644}, {0400, 022, kNew, 0600}, {0440, 002, kNew, 0640}, {0404, 077, kNew, 0600},
        // A replaced file: its own bits, the group's and others' narrowed
        // to the input; the umask plays no part.
        {0644, 022, 0600, 0600}, {0644, 022, 0644, 0644}, {0644, 022, 0664, 0644}, {0664, 022, 0664, 0664},
        {0644, 022, 0755, 0744}, {0755, 022, 0755, 0755}, {0444, 022, 0600, 0600}, {0444, 077, 0644, 0644},
        // A private input does not become readable through the file it replaces.
        {0600, 022, 0644, 0600}, {0600, 022, 0604, 0600}, {0640, 022, 0666, 0640}, {0604, 022, 0664, 0604},
        {0600, 022, 0444, 0400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "input " << c.input << ", umask " << c.umask
                                        << ", existing " << c.existing);
        Make("in.txt", c.input);
        // Otherwise the output of the row before would count as a file to replace, and a kNew row
        // would test the wrong rule. In the first row there is nothing to remove, so the result is
        // not looked at.
        unlink(Path("in.LZS").c_str());
        if (c.existing != kNew)
            Make("in.LZS", c.existing, "older");
        // Set just before the batch. Files made under the previous row's umask still have the
        // right modes, since Make ends with chmod.
        umask(c.umask);
        ASSERT_EQ(Encode({Path("in.txt")}), 0) << "a read-only file of the user is replaced by root";
        EXPECT_EQ(ModeOf(Path("in.LZS")), c.packed);
        // In rows where the existing mode equals the expected one, the mode alone would also fit a
        // file that was never replaced.
        EXPECT_NE(ReadBytes(Path("in.LZS")), "older");
    }
}

TEST_F(TargetPermissions, ReadOnlyPackedFileUnpacksIntoAFileItsOwnerMayWrite)
{
    const std::pair<unsigned, unsigned> cases[] = {{0444, 0644}, {0400, 0600}, {0440, 0640}};
    for (const auto &[packed, unpacked] : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "packed " << packed);
        Make("in.txt", 0644);
        unlink(Path("in.LZS").c_str());
        ASSERT_EQ(Encode({Path("in.txt")}), 0);
        ASSERT_EQ(chmod(Path("in.LZS").c_str(), packed), 0);
        // Removed so that the first run creates the file. The second run then replaces what the
        // first one left, and both rules must give the same mode: for 0440, a new 0644 is narrowed
        // to 0640, and an existing 0640 stays 0640.
        unlink(Path("in.txt").c_str());
        for (int run = 0; run < 2; run++) {
            ASSERT_EQ(Decode({Path("in.LZS")}), 0) << "run " << run;
            EXPECT_EQ(ModeOf(Path("in.txt")), unpacked);
        }
    }
}

TEST_F(TargetPermissions, MergedFileIsNoWiderThanAnyOfItsInputs)
{
    Make("open.txt", 0644);
    Make("group.txt", 0640);
    Make("others.txt", 0604);
    ASSERT_EQ(Encode({Path("open.txt"), Path("group.txt")}, SystemFileAccess(), Path("a.lmf")), 0);
    // A new file would get 0644; group.txt grants others nothing, so their 4 goes.
    EXPECT_EQ(ModeOf(Path("a.lmf")), 0640u);
    ASSERT_EQ(Encode({Path("open.txt"), Path("group.txt"), Path("others.txt")}, SystemFileAccess(),
                     Path("b.lmf")),
              0);
    // Each bit must be granted by all three inputs: others.txt denies the group and group.txt
    // denies others, so only the owner's 6 is left, although each of the two alone lets someone
    // else read.
    EXPECT_EQ(ModeOf(Path("b.lmf")), 0600u);
}

TEST_F(TargetPermissions, TemporaryFileIsPrivateWhileItIsWritten)
{
    Make("in.txt", 0644);
    FaultyFiles files;
    ASSERT_EQ(Encode({Path("in.txt")}, files), 0);
    // These are the modes during the writing. The final 0644 checked below would not show that the
    // file had been open to others earlier.
    EXPECT_EQ(files.modes_written, (std::vector<unsigned>{0600, 0600}));
    EXPECT_EQ(ModeOf(Path("in.LZS")), 0644u) << "the final mode is given before the rename";
}

TEST_F(TargetPermissions, OutputThatCannotGetItsPermissionsIsNotPutInPlace)
{
    Make("in.txt", 0644);
    Make("in.LZS", 0600, "stood before");
    FaultyFiles files(FileOp::PrepareReplace, 1);
    // One item, one failure: the batch counts it and logs it instead of ending in an error of its
    // own.
    EXPECT_EQ(Encode({Path("in.txt")}, files), 1);
    EXPECT_TRUE(LogHas(logs_, (Lines{Texts::CannotWrite(Path("in.LZS")), Texts::kSkipping})));
    EXPECT_EQ(ReadBytes(Path("in.LZS")), "stood before");
    // The listing is exact, so a temporary file left behind would fail here.
    EXPECT_EQ(FolderEntries(folder_), (Lines{"in.LZS", "in.txt"}));
}

TEST_F(TargetPermissions, ReplacedFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const uid_t other_user = 65534;
    const gid_t other_group = 65534;
    // Everyone may read this input, so leaving the output with its other owner opens nothing new.
    // With a 0600 input of root's the owner would not be kept, as a row of the table in the last
    // test shows.
    Make("in.txt", 0644);
    Make("in.LZS", 0640, "theirs");
    ASSERT_EQ(chown(Path("in.LZS").c_str(), other_user, other_group), 0);
    ASSERT_EQ(Encode({Path("in.txt")}), 0);
    struct stat info;
    ASSERT_EQ(stat(Path("in.LZS").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other_user);
    EXPECT_EQ(info.st_gid, other_group);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(TargetPermissions, HardLinksToAReplacedFileAreCut)
{
    Make("in.txt", 0644);
    Make("in.LZS", 0644, "older");
    // Two names for one file. Writing into in.LZS in place would change both; putting a new file
    // under the name leaves the old contents to other-name.
    ASSERT_EQ(link(Path("in.LZS").c_str(), Path("other-name").c_str()), 0);
    ASSERT_EQ(Encode({Path("in.txt")}), 0);
    EXPECT_EQ(ReadBytes(Path("other-name")), "older");
    EXPECT_NE(ReadBytes(Path("in.LZS")), "older");
}

TEST(OutputSources, GrantNoOneMoreThanEverySourceDoes)
{
    const FileFacts shared_0640{.permissions = 0640, .owner = 1000, .group = 500};
    const FileFacts own_0644{.permissions = 0644, .owner = 1000, .group = 1000};
    const FileFacts root_0600{.permissions = 0600, .owner = 0, .group = 0};
    OutputSources none;
    // 7 is all three bits, the value from which each added source can only take away.
    EXPECT_EQ(none.GrantedToGroup(500), 7u) << "without a source nothing is narrowed";
    OutputSources one;
    one.Add(shared_0640);
    EXPECT_EQ(one.GrantedToGroup(500), 4u) << "the source's own group";
    EXPECT_EQ(one.GrantedToGroup(600), 0u) << "another group gets the source's others' bits";
    EXPECT_EQ(one.GrantedToOthers(), 0u);
    one.Add(own_0644);
    // Group 500 is not the second source's group, so it gets that source's others' bits, 4; the
    // first grants it 4 as well, and 4 is what both share.
    EXPECT_EQ(one.GrantedToGroup(500), 4u);
    EXPECT_EQ(one.GrantedToGroup(1000), 0u) << "the first source grants group 1000 nothing";
    // User 1000 owns both sources, so no group is needed.
    EXPECT_TRUE(one.ReadableBy(1000, {}));
    // Reads the first source as a member of group 500 and the second through its others' bits.
    EXPECT_TRUE(one.ReadableBy(1001, {500}));
    EXPECT_FALSE(one.ReadableBy(1001, {1000})) << "not a member of the first source's group";
    OutputSources private_one;
    private_one.Add(root_0600);
    // Membership in group 0 does not help, as 0600 gives the group nothing.
    EXPECT_FALSE(private_one.ReadableBy(1000, {0, 1000}));
    EXPECT_TRUE(private_one.ReadableBy(0, {}));
    OutputSources owner_only;
    // Others may read this file and so may group 500, but its owner may not: the first class that
    // fits a user decides, and wider bits behind it do not count.
    owner_only.Add(FileFacts{.permissions = 0064, .owner = 1000, .group = 500});
    EXPECT_FALSE(owner_only.ReadableBy(1000, {500})) << "an owner gets the owner's bits only";
}

// Run by root, so that any owner and group can be set up: neither the
// group an output gets nor the owner it keeps opens a source to more
// people than the source itself.
TEST_F(TargetPermissions, GroupAndOwnerOfAnOutputNeverWidenWhoMayReadIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give files to other users and groups";
    constexpr unsigned kUser = 65534, kUsersGroup = 65534, kShared = 4242;  // kUser is no member of kShared
    struct Owned {
        unsigned owner, group, mode;
    };
    // Two questions decide each row. May the owner of the existing file read the source? If not,
    // as with root's 0600, the output goes to the source's owner and group. Is the output's group
    // the source's own? If not, it gets only what others get: source 0640 of group 0 in a folder
    // of kShared gives 0600. If it is, the bits of both are shared: source 0660 and existing 0640
    // give 0640.
    const struct Case {
        const char *what;
        bool decode;
        Owned source;
        std::optional<Owned> existing;
        bool setgid_folder;
        Owned output;
    } cases[] = {
        {"a new file in a folder of another group", false, {0, 0, 0640}, {}, true, {0, kShared, 0600}},
        {"a new file of the source's group", false, {0, 0, 0640}, {}, false, {0, 0, 0640}},
        {"a kept group that is not the source's", false, {kUser, kUsersGroup, 0640}, Owned{kUser, kShared, 0640},
         false, {kUser, kShared, 0600}},
        {"a kept group that is", false, {kUser, kShared, 0660}, Owned{kUser, kShared, 0640}, false,
         {kUser, kShared, 0640}},
        {"an owner who could not read the source", false, {0, 0, 0600}, Owned{kUser, kUsersGroup, 0644}, false,
         {0, 0, 0600}},
        {"an owner who could read it through its group", false, {0, kUsersGroup, 0640},
         Owned{kUser, kUsersGroup, 0600}, false, {kUser, kUsersGroup, 0600}},
        {"decode: an owner who could not read the packed file", true, {0, 0, 0600},
         Owned{kUser, kUsersGroup, 0644}, false, {0, 0, 0600}},
        {"decode: a kept group that is not the packed file's", true, {kUser, kUsersGroup, 0640},
         Owned{kUser, kShared, 0640}, false, {kUser, kShared, 0600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each row, removed at the end of the loop, so that neither an old
        // output nor the setgid bit reaches the next row.
        const std::string folder = Path("in");
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        if (c.setgid_folder) {
            ASSERT_EQ(chown(folder.c_str(), 0, kShared), 0);
            // The leading 2 is the setgid bit: a file created in the folder takes the folder's
            // group, kShared, and not that of the running process.
            ASSERT_EQ(chmod(folder.c_str(), 02775), 0);
        }
        const std::string source = folder + (c.decode ? "/a.LZS" : "/a.txt");
        const std::string output = folder + (c.decode ? "/a.txt" : "/a.LZS");
        if (c.decode) {
            WriteBytes(source, MakeRecord({.name = "a.txt", .payload = "root's secret", .compressed = 0}));
        } else {
            WriteBytes(source, TextData(3000));
        }
        ASSERT_EQ(chown(source.c_str(), c.source.owner, c.source.group), 0);
        ASSERT_EQ(chmod(source.c_str(), c.source.mode), 0);
        // Rows without an existing file test a new output, whose owner and group come from the
        // process and the folder.
        if (c.existing) {
            WriteBytes(output, "theirs");
            ASSERT_EQ(chown(output.c_str(), c.existing->owner, c.existing->group), 0);
            ASSERT_EQ(chmod(output.c_str(), c.existing->mode), 0);
        }
        ASSERT_EQ(c.decode ? Decode({source}) : Encode({source}), 0);
        struct stat info;
        ASSERT_EQ(stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.output.owner);
        EXPECT_EQ(info.st_gid, c.output.group);
        EXPECT_EQ(info.st_mode & 07777, c.output.mode) << std::oct << (info.st_mode & 07777);
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
