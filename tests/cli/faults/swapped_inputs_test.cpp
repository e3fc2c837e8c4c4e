// What tessel-cli found when its batch began is what it reads, and where it
// writes: a walked file that another user replaces by a link to a file of
// hers (or by another file) after the walk, and a listed file's folder
// that she replaces by a link to another folder while the batch runs, are
// not opened. The program is held at its first output's first step (the
// hook of held_steps.h), and the swap is made right there.
#include "folder_files.h"
#include "held_steps.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Texts;

// Runs tessel-cli with the arguments in the folder work, and calls swap
// once the first output's temporary file is made.
RunResult RunSwappingAtFirstOutput(const fs::path &work, const std::vector<std::string> &arguments,
                                   const std::function<void()> &swap)
{
    RunOptions options = CliOptions();
    options.working_folder = work;
    HeldSteps held;
    RunningChild child = StartCli(arguments, options);
    held.Started();
    EXPECT_EQ(held.Next(), 'c');
    swap();
    held.Go();
    held.Rest();
    return FinishProcess(child);
}

// Puts a new entry in the place of path, as one step.
void ReplaceBy(const fs::path &path, const std::function<void(const fs::path &)> &make)
{
    const fs::path made = path.string() + ".new";
    make(made);
    fs::rename(made, path);
}

struct WalkedCase {
    const char *what;
    std::function<void(const fs::path &secret, const fs::path &made)> make;
};

void PrintTo(const WalkedCase &c, std::ostream *os)
{
    *os << c.what;
}

class WalkedFileSwapped : public testing::TestWithParam<WalkedCase> {};

TEST_P(WalkedFileSwapped, IsNotRead)
{
    TempFolder work;
    const fs::path shared = work.Path() / "shared";
    const fs::path secret = work.Path() / "private" / "secret.txt";
    fs::create_directories(shared);
    fs::create_directories(secret.parent_path());
    WriteBytes(shared / "a.txt", TextData(3000, 1));
    WriteBytes(shared / "b.txt", TextData(3000, 2));
    WriteBytes(secret, "the other user's secret, " + TextData(3000, 3));
    const Snapshot secrets = TakeSnapshot(secret.parent_path());

    RunResult run = RunSwappingAtFirstOutput(work.Path(), {"-j", "1", "encode", "-r", "shared"}, [&] {
        ReplaceBy(shared / "b.txt", [&](const fs::path &made) { GetParam().make(secret, made); });
    });

    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    Lines expected = {Written("shared/a.LZS")};
    Append(expected, Skipped(CannotOpen("shared/b.txt")));
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_FALSE(fs::exists(shared / "b.LZS"));
    EXPECT_EQ(TakeSnapshot(secret.parent_path()), secrets);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkedFileSwapped,
    testing::Values(
        WalkedCase{"LinkToAnotherFile",
                   [](const fs::path &secret, const fs::path &made) { fs::create_symlink(secret, made); }},
        WalkedCase{"AnotherFile",
                   [](const fs::path &secret, const fs::path &made) { fs::create_hard_link(secret, made); }}),
    [](const testing::TestParamInfo<WalkedCase> &info) { return std::string(info.param.what); });

struct ListedCase {
    const char *what;
    std::vector<std::string> arguments;
    Lines expected;
};

void PrintTo(const ListedCase &c, std::ostream *os)
{
    *os << c.what;
}

class ListedFolderSwapped : public testing::TestWithParam<ListedCase> {};

// The folder d holds a.txt and b.txt and their packed files; the other
// folder holds files of the same names that are not to be read or replaced.
TEST_P(ListedFolderSwapped, IsNotReadNorWrittenInto)
{
    TempFolder work;
    const fs::path mine = work.Path() / "d", other = work.Path() / "private";
    fs::create_directories(mine);
    fs::create_directories(other);
    for (const fs::path &folder : {mine, other}) {
        const unsigned seed = folder == mine ? 1 : 3;
        WriteBytes(folder / "a.txt", TextData(3000, seed));
        WriteBytes(folder / "b.txt", TextData(3000, seed + 1));
        ASSERT_EQ(RunCli({"encode", (folder / "a.txt").string(), (folder / "b.txt").string()}).exit_status, 0);
    }
    const Snapshot others = TakeSnapshot(other);

    RunResult run = RunSwappingAtFirstOutput(work.Path(), GetParam().arguments, [&] {
        fs::rename(mine, work.Path() / "d.moved");
        fs::create_directory_symlink(other, mine);
    });

    EXPECT_EQ(run.exit_status, 1) << run.Describe();
    EXPECT_TRUE(LogHas(run.Lines(), GetParam().expected)) << run.Describe();
    EXPECT_EQ(TakeSnapshot(other), others);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListedFolderSwapped,
    testing::Values(ListedCase{"Encode",
                               {"-j", "1", "encode", "d/a.txt", "d/b.txt"},
                               {Written("d/a.LZS"), CannotOpen("d/b.txt"), kSkipping}},
                    ListedCase{"Decode",
                               {"-j", "1", "decode", "d/a.LZS", "d/b.LZS"},
                               {Written("d/a.txt"), CannotOpen("d/b.LZS"), kSkipping}}),
    [](const testing::TestParamInfo<ListedCase> &info) { return std::string(info.param.what); });

}  // namespace
