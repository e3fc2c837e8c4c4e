// The installed bash completion of tessel-cli, loaded as an interactive bash
// loads it: bash-completion's own script first, then tessel-cli's from the
// folder bash-completion names. Each case is a command line typed up to the
// cursor, completed in a folder of sample files as bash would complete it.
// Which options each command takes is held against the option table in
// option_table_test.cpp; here the table, as the program prints it, gives
// what is offered where the command is not known yet.
#include "completion_run.h"
#include "installed_tree.h"
#include "option_table.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TESSEL_HAVE_CLI) {
            ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
            ASSERT_TRUE(fs::exists(InstalledCompletion())) << InstalledCompletion();
        }
        if (const std::string why = CompletionUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        for (const char *name : {"a.LZS", "b.lmf", "c.txt", "d:e.LZS", "f g.lzs", "-q.LZS", "sub/h.LZS", "sub/i.txt"}) {
            fs::create_directories((folder_.Path() / name).parent_path());
            WriteBytes(folder_.Path() / name, "LZSS");
        }
        const std::vector<std::string> helper = {(InstalledPrefix() / kBinDir / "tessel-cli").string(),
                                                 "--completion-helper"};
        const RunResult result = RunProcess(helper);
        ASSERT_EQ(result.exit_status, 0) << Describe(helper, result);
        table_ = ReadOptionTable(result.output);
        ASSERT_FALSE(table_.options.empty());
    }

    // What is offered for "-" ahead of the command word: "--", and every
    // spelling of the options with a letter (those with only a long name
    // go after their command, as "encode --merge"); as the first word, the
    // options that stand alone too. Sorted.
    std::vector<std::string> OptionsAheadOfTheCommand(bool first_word) const
    {
        std::vector<std::string> offered = {"--"};
        for (const TableOption &option : table_.options)
            if (option.commands.empty() ? first_word : HasLetter(option))
                offered.insert(offered.end(), option.spellings.begin(), option.spellings.end());
        std::sort(offered.begin(), offered.end());
        return offered;
    }

    // What completing LINE offers, sorted.
    std::vector<std::string> Offered(const std::string &line, const std::string &search_path = "")
    {
        const Completion completion = Complete(line, folder_.Path(), search_path);
        EXPECT_EQ(completion.exit_status, 0) << completion.described;
        return completion.offered;
    }

    TempFolder folder_;
    OptionTable table_;
};

struct CompletionCase {
    std::string line;
    std::vector<std::string> offered;  // sorted
};

const std::vector<std::string> kPackedHere = {"-q.LZS", "a.LZS", "b.lmf", "d:e.LZS", "f g.lzs", "sub"};
const std::vector<std::string> kEverythingHere = {"-q.LZS", "a.LZS", "b.lmf", "c.txt", "d:e.LZS", "f g.lzs", "sub"};

}  // namespace

TEST_F(BashCompletion, OffersCommandsOptionsAndFilesAsTyped)
{
    const CompletionCase cases[] = {
        // A word begun is completed, past options and their values.
        {"tessel-cli -q d", {"decode"}},
        {"tessel-cli -j 2 e", {"encode"}},
        {"tessel-cli -C sub d", {"decode"}},
        {"tessel-cli list --l", {"--long"}},
        // Options ahead of the command: those that stand alone only first.
        {"tessel-cli -", OptionsAheadOfTheCommand(true)},
        {"tessel-cli -q -", OptionsAheadOfTheCommand(false)},
        // Packed files and folders for the commands that read packed files,
        // every file for encode.
        {"tessel-cli decode ", kPackedHere},
        {"tessel-cli -q list ", kPackedHere},
        {"tessel-cli test a.LZS ", kPackedHere},
        {"tessel-cli -C sub decode ", kPackedHere},
        {"tessel-cli encode ", kEverythingHere},
        {"tessel-cli encode -n -r ", kEverythingHere},
        {"tessel-cli decode sub/", {"sub/h.LZS"}},
        {"tessel-cli encode sub/", {"sub/h.LZS", "sub/i.txt"}},
        // Readline replaces only what follows the last ':' of a word.
        {"tessel-cli decode d:", {"e.LZS"}},
        // After "--" a word that begins with '-' is a file.
        {"tessel-cli decode -- -", {"-q.LZS"}},
        {"tessel-cli -- decode -", {"-q.LZS"}},
        // Option values: a folder for -C, a merged file for --merge.
        {"tessel-cli decode -C ", {"sub"}},
        {"tessel-cli -C ", {"sub"}},
        {"tessel-cli encode --merge ", {"b.lmf", "sub"}},
        {"tessel-cli encode --merge b.lmf ", kEverythingHere},
        // A stored name for --only and --name is the user's to type.
        {"tessel-cli decode --only ", {}},
        {"tessel-cli encode -c --name ", {}},
        {"tessel-cli list --only a.txt ", kPackedHere},
        {"tessel-cli unknown ", {}},
    };
    for (const CompletionCase &c : cases)
        EXPECT_EQ(Offered(c.line), c.offered) << "completing \"" << c.line << "\"";
}

TEST_F(BashCompletion, OffersJobCountsUpToTheCores)
{
    const std::vector<std::string> offered = Offered("tessel-cli -j ");
    ASSERT_FALSE(offered.empty());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "1"), offered.end());
    for (const std::string &count : offered)
        EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << count;
}

// The completion asks the tessel-cli the shell finds for the bare name, and
// never runs a word of the line: not the command word as typed (a program
// of the same name in the folder at hand), not a command substitution.
TEST_F(BashCompletion, RunsNothingTypedOnTheLine)
{
    const fs::path typed = folder_.Path() / "tessel-cli";
    WriteBytes(typed, "#!/bin/sh\n: > ran-typed-program\n");
    fs::permissions(typed, fs::perms::owner_all);
    const std::vector<std::string> first = Offered("tessel-cli -");
    ASSERT_NE(std::find(first.begin(), first.end(), "--help"), first.end());
    EXPECT_EQ(Offered("./tessel-cli -"), first);
    EXPECT_EQ(Offered(typed.string() + " -"), first);
    EXPECT_EQ(Offered("tessel-cli -C $(>made) d"), std::vector<std::string>{"decode"});
    EXPECT_EQ(Offered("tessel-cli $(>made) -q -"), Offered("tessel-cli -q -"));
    EXPECT_EQ(Offered("tessel-cli `>made` -"), Offered("tessel-cli -q -"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "ran-typed-program"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "made"));
}

TEST_F(BashCompletion, WithoutTesselCliOnThePathOffersFiles)
{
    const std::string search_path = (folder_.Path() / "sub").string();
    EXPECT_EQ(Offered("tessel-cli ", search_path), kEverythingHere);
    EXPECT_EQ(Offered("tessel-cli decode sub/", search_path), (std::vector<std::string>{"sub/h.LZS", "sub/i.txt"}));
}
