// The installed desktop entry passes the freedesktop.org validator and names
// what the install put beside it: the program, its icon and its file types.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntryKeys(const std::string &text)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    // Lines before the first header and in other groups are ignored, so a key repeated in another
    // group cannot replace the one wanted.
    bool in_group = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[')
            in_group = line == "[Desktop Entry]";
        else if (in_group && line.find('=') != std::string::npos)
            keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    return keys;
}

// Empty items are dropped: "a;;b;" gives a and b.
std::vector<std::string> SplitList(const std::string &value)
{
    std::vector<std::string> items;
    std::istringstream parts(value);
    std::string item;
    while (std::getline(parts, item, ';'))
        if (!item.empty())
            items.push_back(item);
    return items;
}

class DesktopEntry : public ::testing::Test {
protected:
    // A build without the window program skips the tests, but a failed install or a missing entry
    // fails them.
    void SetUp() override
    {
        if (!TESSEL_HAVE_GUI)
            GTEST_SKIP() << "no window program in this build, so no desktop entry is installed";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        ASSERT_TRUE(fs::exists(entry_));
    }

    // Initialised when the fixture is constructed, so InstalledPrefix() is called before SetUp()
    // decides whether to skip.
    fs::path entry_ = InstalledPrefix() / kDataDir / "applications" / (std::string(kAppId) + ".desktop");
};

}  // namespace

TEST_F(DesktopEntry, PassesTheValidatorWithoutAWarning)
{
    const std::string validator = ToolPath(TESSEL_DESKTOP_FILE_VALIDATE);
    if (validator.empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/deps.sh installs it)";
    const std::vector<std::string> command = {validator, entry_.string()};
    const RunResult result = RunProcess(command);
    // The validator can print warnings and still exit with 0, so both its streams must be empty
    // too.
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_EQ(result.output + result.errors, "") << Describe(command, result);
}

TEST_F(DesktopEntry, OpensFilesWithTheInstalledProgramUnderItsIcon)
{
    // Not const, because operator[] inserts: a key missing from the entry reads as "" and fails
    // its comparison.
    auto keys = DesktopEntryKeys(ReadBytes(entry_));
    EXPECT_EQ(keys["Type"], "Application");
    // %F stands for a list of files, so several can be opened by one start of the program.
    EXPECT_EQ(keys["Exec"], "Tessel %F");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Categories"], "Utility;Archiving;Compression;");
    EXPECT_TRUE(fs::exists(InstalledPrefix() / kBinDir / "Tessel"));

    // The icon is a bare name without folder or extension, which desktops look up in the icon
    // theme; the same name must therefore exist as both the SVG and the 48x48 PNG.
    EXPECT_EQ(keys["Icon"], kAppId);
    const fs::path icons = InstalledPrefix() / kDataDir / "icons/hicolor";
    EXPECT_TRUE(fs::exists(icons / "scalable/apps" / (keys["Icon"] + ".svg")));
    EXPECT_TRUE(fs::exists(icons / "48x48/apps" / (keys["Icon"] + ".png")));
}

// Every type the entry claims is one the installed MIME package declares.
TEST_F(DesktopEntry, ClaimsExactlyTheTwoPackedFileTypes)
{
    const std::vector<std::string> types = SplitList(DesktopEntryKeys(ReadBytes(entry_))["MimeType"]);
    // Comparing whole vectors fixes the order as well as the types, and rejects any extra one.
    EXPECT_EQ(types, (std::vector<std::string>{"application/x-tessel-lzs", "application/x-tessel-lmf"}));
    const std::string package = ReadBytes(InstalledPrefix() / kDataDir / "mime/packages" / (std::string(kAppId) + ".xml"));
    // Searching for the opening tag means that a type merely mentioned elsewhere in the package
    // does not count.
    for (const std::string &type : types)
        EXPECT_NE(package.find("<mime-type type=\"" + type + "\">"), std::string::npos) << type;
}
