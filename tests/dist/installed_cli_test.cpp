// The installed tessel-cli, run from a folder of the user's, finds its codec
// library through its own install tree and packs and unpacks real files.
#include "installed_tree.h"
#include "run_process.h"
#include "test_hooks_probe.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;

namespace {

std::string TextContent()
{
    std::string text;
    for (int line = 0; line < 2000; line++)
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.\n";
    return text;
}

// Does not shrink, so it is stored raw.
std::string NoiseContent()
{
    std::mt19937 generator(20261222);
    std::string bytes(100000, '\0');
    for (char &byte : bytes)
        byte = char(generator());
    return bytes;
}

class InstalledCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_CLI)
            GTEST_SKIP() << "no tessel-cli in this build";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        fs::create_directory(data_);
        WriteBytes(data_ / "report.txt", TextContent());
        WriteBytes(data_ / "noise.bin", NoiseContent());
    }

    // Runs the installed program in the data folder, with no library path
    // from the environment.
    RunResult Cli(std::vector<std::string> arguments, const fs::path &program = InstalledPrefix() / kBinDir / "tessel-cli")
    {
        arguments.insert(arguments.begin(), program.string());
        last_command_ = arguments;
        RunOptions options;
        options.working_folder = data_;
        options.unset_environment = {"LD_LIBRARY_PATH", "LD_PRELOAD"};
        return RunProcess(arguments, options);
    }

    std::string Explain(const RunResult &result) const { return Describe(last_command_, result); }

    void MoveOriginalsAway()
    {
        fs::create_directory(originals_);
        fs::rename(data_ / "report.txt", originals_ / "report.txt");
        fs::rename(data_ / "noise.bin", originals_ / "noise.bin");
    }

    void ExpectUnpackedEqualOriginals()
    {
        for (const char *name : {"report.txt", "noise.bin"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::exists(data_ / name));
            EXPECT_TRUE(ReadBytes(data_ / name) == ReadBytes(originals_ / name));
        }
    }

    TempFolder work_;
    fs::path data_ = work_.Path() / "data";
    fs::path originals_ = work_.Path() / "originals";
    std::vector<std::string> last_command_;
};

}  // namespace

TEST_F(InstalledCli, SinglePackedFilesRoundTripFromTheUsersFolder)
{
    RunResult encoded = Cli({"encode", "report.txt", "noise.bin"});
    ASSERT_EQ(encoded.exit_status, 0) << Explain(encoded);
    ASSERT_TRUE(fs::exists(data_ / "report.LZS"));
    ASSERT_TRUE(fs::exists(data_ / "noise.LZS"));
    EXPECT_LT(fs::file_size(data_ / "report.LZS"), TextContent().size() / 2) << "the text was not compressed";

    MoveOriginalsAway();
    RunResult decoded = Cli({"decode", "report.LZS", "noise.LZS"});
    ASSERT_EQ(decoded.exit_status, 0) << Explain(decoded);
    ExpectUnpackedEqualOriginals();
}

TEST_F(InstalledCli, MergedFileRoundTripsFromTheUsersFolder)
{
    RunResult encoded = Cli({"encode", "--merge", "both.lmf", "report.txt", "noise.bin"});
    ASSERT_EQ(encoded.exit_status, 0) << Explain(encoded);
    ASSERT_TRUE(fs::exists(data_ / "both.lmf"));

    MoveOriginalsAway();
    RunResult decoded = Cli({"decode", "both.lmf"});
    ASSERT_EQ(decoded.exit_status, 0) << Explain(decoded);
    ExpectUnpackedEqualOriginals();
}

// A copy of the program outside its tree finds no library, neither the
// build's nor one in the folder it is run in: the installed program takes
// LZSS.DLL from its own install tree only, and the build tree's program from
// beside itself only.
TEST_F(InstalledCli, WithoutItsTreeFindsNoLibraryNotEvenInTheWorkingFolder)
{
    fs::copy_file(InstalledPrefix() / kCodecDir / "LZSS.DLL", data_ / "LZSS.DLL");
    for (const fs::path &program : {InstalledPrefix() / kBinDir / "tessel-cli", fs::path(TESSEL_BUILD_TREE_CLI)}) {
        SCOPED_TRACE(program.string());
        const fs::path alone = work_.Path() / "alone";
        fs::remove_all(alone);
        fs::create_directories(alone / "bin");
        fs::copy_file(program, alone / "bin/tessel-cli");

        RunResult result = Cli({"encode", "report.txt"}, alone / "bin/tessel-cli");
        EXPECT_EQ(result.exit_status, 2) << Explain(result);
        EXPECT_NE(result.errors.find("LZSS.DLL"), std::string::npos) << Explain(result);
        EXPECT_FALSE(fs::exists(data_ / "report.LZS"));
    }
}

// The hooks that let the tests kill tessel-cli or hold it at a step of
// writing are built only into the tests' own build: the installed program
// ignores their variables, while the tests' build obeys them.
TEST_F(InstalledCli, IgnoresTheTestHooks)
{
    EXPECT_EQ(TestHooksObeyed(InstalledPrefix() / kBinDir / "tessel-cli"), "");
    EXPECT_EQ(TestHooksObeyed(TESSEL_BUILD_TREE_CLI), "");
    EXPECT_NE(TestHooksObeyed(TESSEL_TEST_HOOKS_CLI), "") << "the probe sees no hook at all";
}
