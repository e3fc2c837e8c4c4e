// The installed man pages format without a warning, give man-db's whatis
// index a name line, and hold the sections a reader looks for.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One page to test; installed is false when the build lacks its program, and the page's tests are
// then skipped.
struct ManPage {
    const char *file;
    const char *name;  // as the NAME section gives it
    bool installed;
};

// GoogleTest finds this by argument-dependent lookup and shows the file name in its messages
// instead of the struct's raw bytes.
void PrintTo(const ManPage &page, std::ostream *out) { *out << page.file; }

const ManPage kPages[] = {
    {"Tessel.1", "Tessel", TESSEL_HAVE_GUI},
    {"tessel-cli.1", "tessel-cli", TESSEL_HAVE_CLI},
};

class ManPages : public ::testing::TestWithParam<ManPage> {
protected:
    void SetUp() override
    {
        if (!GetParam().installed)
            GTEST_SKIP() << "its program is not in this build";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        ASSERT_TRUE(fs::exists(page_));
    }

    // Set when the fixture is constructed, before SetUp, so the prefix is requested even for a
    // page that is then skipped. After a failed install this is a relative path, which SetUp's
    // check of the prefix keeps the tests from using.
    fs::path page_ = InstalledPrefix() / kManDir / GetParam().file;
};

}  // namespace

TEST_P(ManPages, FormatWithoutAWarning)
{
    const std::string groff = ToolPath(TESSEL_GROFF);
    if (groff.empty())
        GTEST_SKIP() << "groff is not installed";
    // -z suppresses the formatted output and -ww turns on all warnings. Groff can warn and still
    // exit with 0, so the error output has to be empty too.
    const std::vector<std::string> command = {groff, "-man", "-ww", "-z", page_.string()};
    const RunResult result = RunProcess(command);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_EQ(result.errors, "") << Describe(command, result);
}

TEST_P(ManPages, GiveWhatisTheirName)
{
    const std::string lexgrog = ToolPath(TESSEL_LEXGROG);
    if (lexgrog.empty())
        GTEST_SKIP() << "lexgrog (man-db) is not installed";
    const std::vector<std::string> command = {lexgrog, page_.string()};
    const RunResult result = RunProcess(command);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_NE(result.output.find(std::string("\"") + GetParam().name + " - "), std::string::npos) << Describe(command, result);
}

TEST_P(ManPages, HoldSynopsisExitStatusAndExamples)
{
    const std::string page = ReadBytes(page_);
    for (const char *section : {".SH SYNOPSIS", ".SH DESCRIPTION", ".SH EXIT STATUS", ".SH EXAMPLES", ".SH SEE ALSO"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

INSTANTIATE_TEST_SUITE_P(Installed, ManPages, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<ManPage> &info) {
                             // GoogleTest allows no dash or dot in a test name, so the file name
                             // cannot serve; the capital T tells the two pages apart.
                             return std::string(info.param.file[0] == 'T' ? "Tessel" : "TesselCli");
                         });
