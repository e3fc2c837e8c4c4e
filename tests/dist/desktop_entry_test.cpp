// The installed desktop entries pass the freedesktop.org validator and name
// what the install put beside them: the program, its icon and its file
// types. The main entry opens files with the program; the hidden "Unpack
// with Tessel" is only offered by "Open With" and never takes a double click.
#include "installed_tree.h"
#include "key_file.h"
#include "run_process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string kMainEntry = std::string(kAppId) + ".desktop";
const std::string kUnpackEntry = std::string(kAppId) + ".unpack.desktop";

class DesktopEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_GUI)
            GTEST_SKIP() << "no window program in this build, so no desktop entry is installed";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        for (const std::string &entry : {kMainEntry, kUnpackEntry})
            ASSERT_TRUE(fs::exists(applications_ / entry)) << entry;
    }

    std::map<std::string, std::string> Keys(const std::string &entry)
    {
        return KeyFileGroup(ReadBytes(applications_ / entry), "Desktop Entry");
    }

    fs::path applications_ = InstalledPrefix() / kDataDir / "applications";
};

}  // namespace

TEST_F(DesktopEntry, BothPassTheValidatorWithoutAWarning)
{
    const std::string validator = ToolPath(TESSEL_DESKTOP_FILE_VALIDATE);
    if (validator.empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/deps.sh installs it)";
    for (const std::string &entry : {kMainEntry, kUnpackEntry}) {
        const std::vector<std::string> command = {validator, (applications_ / entry).string()};
        const RunResult result = RunProcess(command);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        EXPECT_EQ(result.output + result.errors, "") << Describe(command, result);
    }
}

TEST_F(DesktopEntry, OpensFilesWithTheInstalledProgramUnderItsIcon)
{
    auto keys = Keys(kMainEntry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "Tessel %F");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Categories"], "Utility;Archiving;Compression;");
    EXPECT_EQ(keys.count("NoDisplay"), 0u);
    EXPECT_TRUE(fs::exists(InstalledPrefix() / kBinDir / "Tessel"));

    EXPECT_EQ(keys["Icon"], kAppId);
    const fs::path icons = InstalledPrefix() / kDataDir / "icons/hicolor";
    EXPECT_TRUE(fs::exists(icons / "scalable/apps" / (keys["Icon"] + ".svg")));
    EXPECT_TRUE(fs::exists(icons / "48x48/apps" / (keys["Icon"] + ".png")));
}

TEST_F(DesktopEntry, UnpackEntryUnpacksAtOnceAndStaysOutOfTheMenu)
{
    auto keys = Keys(kUnpackEntry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Unpack with Tessel");
    EXPECT_EQ(keys["Exec"], "Tessel --unpack %F");
    EXPECT_EQ(keys["NoDisplay"], "true");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Icon"], kAppId);
}

// Every type an entry claims is one the installed MIME package declares.
TEST_F(DesktopEntry, BothClaimExactlyTheTwoPackedFileTypes)
{
    for (const std::string &entry : {kMainEntry, kUnpackEntry}) {
        const std::vector<std::string> types = SplitList(Keys(entry)["MimeType"]);
        EXPECT_EQ(types, (std::vector<std::string>{"application/x-tessel-lzs", "application/x-tessel-lmf"})) << entry;
        EXPECT_EQ(types, InstalledMimeTypes()) << entry;
    }
}

// Without a default the user chose, the desktop opens a file type with the
// first entry of update-desktop-database's cache: that must be the main
// entry, or a double click would unpack the file instead of listing it.
TEST_F(DesktopEntry, DoubleClickOpensWithTheMainEntry)
{
    const std::string update = ToolPath(TESSEL_UPDATE_DESKTOP_DATABASE);
    if (update.empty())
        GTEST_SKIP() << "update-desktop-database is not installed (scripts/deps.sh installs it)";
    TempFolder copy;
    for (const std::string &entry : {kMainEntry, kUnpackEntry})
        fs::copy_file(applications_ / entry, copy.Path() / entry);
    const std::vector<std::string> command = {update, copy.Path().string()};
    const RunResult result = RunProcess(command);
    ASSERT_EQ(result.exit_status, 0) << Describe(command, result);

    auto cache = KeyFileGroup(ReadBytes(copy.Path() / "mimeinfo.cache"), "MIME Cache");
    for (const std::string &type : InstalledMimeTypes())
        EXPECT_EQ(SplitList(cache[type]), (std::vector<std::string>{kMainEntry, kUnpackEntry})) << type;
}
