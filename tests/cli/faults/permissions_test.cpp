// tessel-cli run by an ordinary user among files of other owners: a file
// the user may not write is not replaced, even in a folder the user may
// write; and a replaced file whose group cannot be kept loses the group's
// rights rather than granting them to the user's own group. Set up by root,
// run as nobody.
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Texts;

// Each test lays out files with Make, starts the program through RunAsNobody and inspects the
// results as root. The folder belongs to the unprivileged user, so the system lets that user
// rename a new file over a read-only one; a refusal has to come from the program's own look at the
// target.
constexpr uid_t kNobody = 65534;

class OtherUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can set up files of several owners";
        // Mode 0711 lets nobody pass through the temporary folder to folder_, but not list it or
        // create files in it.
        fs::permissions(work_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directory(folder_);
        ASSERT_EQ(chown(folder_.c_str(), kNobody, kNobody), 0);
    }

    // A file in the user's folder with this owner and mode.
    void Make(const std::string &name, const Bytes &contents, uid_t owner, mode_t mode)
    {
        WriteBytes(folder_ / name, contents);
        // The owner's number serves as the group too. The mode is set last, by chmod, so the umask
        // has no effect on it.
        ASSERT_EQ(chown((folder_ / name).c_str(), owner, owner), 0);
        ASSERT_EQ(chmod((folder_ / name).c_str(), mode), 0);
    }

    RunResult RunAsNobody(const std::vector<std::string> &arguments)
    {
        RunOptions limits = CliOptions();
        limits.user = kNobody;
        return RunCli(arguments, limits);
    }

    std::string In(const std::string &name) const { return (folder_ / name).string(); }

    TempFolder work_;
    // Must stay declared after work_, since members are initialised in declaration order.
    fs::path folder_ = work_.Path() / "users";
};

TEST_F(OtherUser, WriteProtectedFileIsNotReplacedByItsOwnUser)
{
    Make("a.txt", TextData(2000), kNobody, 0644);
    Make("a.LZS", "protected", kNobody, 0444);
    Make("b.txt", "protected too", kNobody, 0444);
    // Packed by hand: 10 bytes, the name filled with zeros to 256 (5 + 251), 2 zero bytes, the
    // size 3 in four bytes, lowest first, then the contents. The explicit lengths keep the
    // embedded zero bytes.
    Make("b.lmf", [] {
        Bytes header = Bytes("LZSS\x02\x01\x00\x00\x00\x00", 10) + "b.txt" + Bytes(251, '\0') + Bytes(2, '\0');
        return header + Bytes("\x03\x00\x00\x00", 4) + "new";
    }(), kNobody, 0644);
    Make("secret.txt", "root's", 0, 0600);
    RunResult encode = RunAsNobody({"encode", In("a.txt"), In("secret.txt")});
    EXPECT_EQ(encode.exit_status, 1) << encode.Describe();
    Lines refused = SkippedFor(CannotOpen(In("a.LZS")), In("a.LZS"), "Permission denied");
    Append(refused, SkippedFor(CannotOpen(In("secret.txt")), In("secret.txt"), "Permission denied"));
    EXPECT_TRUE(LogHas(encode.Lines(), refused));
    EXPECT_EQ(ReadBytes(In("a.LZS")), "protected");

    RunResult decode = RunAsNobody({"decode", In("b.lmf")});
    EXPECT_EQ(decode.exit_status, 1) << decode.Describe();
    EXPECT_TRUE(LogHas(decode.Lines(), SkippedFor(CannotOpen(In("b.txt")), In("b.txt"), "Permission denied")));
    EXPECT_EQ(ReadBytes(In("b.txt")), "protected too");
    // The five are a.txt, a.LZS, b.txt, b.lmf and secret.txt, so a secret.LZS would be caught here
    // as well.
    EXPECT_EQ(TakeSnapshot(folder_).size(), 5u) << "no temporary file is left";
}

TEST_F(OtherUser, ReplacedFileOfAnotherGroupLosesTheGroupsRights)
{
    Make("a.txt", TextData(2000), kNobody, 0666);
    Make("a.LZS", "root's, writable by all", 0, 0666);
    RunResult encode = RunAsNobody({"encode", In("a.txt")});
    ASSERT_EQ(encode.exit_status, 0) << encode.Describe();
    struct stat info;
    ASSERT_EQ(stat(In("a.LZS").c_str(), &info), 0);
    // The changed owner shows that a new file took the place of root's. Its mode 0666 without the
    // group's 0060 is 0606.
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0606u);
}

TEST_F(OtherUser, BatchOverReadOnlySourcesRunsAgainOverItsOwnOutputs)
{
    // If the source's 0444 were passed on to a.LZS, the second round would be refused.
    Make("a.txt", TextData(2000), kNobody, 0444);
    for (int run = 0; run < 2; run++) {
        RunResult encode = RunAsNobody({"encode", In("a.txt")});
        EXPECT_EQ(encode.exit_status, 0) << "run " << run << ": " << encode.Describe();
    }
    struct stat info;
    ASSERT_EQ(stat(In("a.LZS").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0200, 0200u) << "the packed file is its owner's to replace";

    ASSERT_EQ(chmod(In("a.LZS").c_str(), 0444), 0);
    // With a.txt gone, the first decode creates it and the second replaces it, both from a
    // read-only packed file.
    ASSERT_EQ(unlink(In("a.txt").c_str()), 0);
    for (int run = 0; run < 2; run++) {
        RunResult decode = RunAsNobody({"decode", In("a.LZS")});
        EXPECT_EQ(decode.exit_status, 0) << "run " << run << ": " << decode.Describe();
    }
    ASSERT_EQ(stat(In("a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0200, 0200u) << "the unpacked file is its owner's to replace";
}

}  // namespace
