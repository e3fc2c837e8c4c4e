// The context-menu actions that the install puts where Dolphin and Nemo read
// them: "Pack with Tessel" for every file, "Unpack here" for the two packed
// file types, each running the installed program on the selected files.
#include "installed_tree.h"
#include "key_file.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct FileManagerAction {
    std::string file;          // under the data folder
    std::string menu_group;    // holds the file types
    std::string types_key;
    std::string action_group;  // holds the caption and the command
    std::string name;
    std::string exec;
    std::vector<std::string> types;  // empty: the packed file types
};

const std::string kId = kAppId;

const FileManagerAction kActions[] = {
    {"kio/servicemenus/" + kId + ".pack.desktop", "Desktop Entry", "MimeType", "Desktop Action pack",
     "Pack with Tessel", "Tessel --pack %F", {"all/allfiles"}},
    {"kio/servicemenus/" + kId + ".unpack.desktop", "Desktop Entry", "MimeType", "Desktop Action unpack",
     "Unpack here", "Tessel --unpack %F", {}},
    {"nemo/actions/" + kId + ".pack.nemo_action", "Nemo Action", "Extensions", "Nemo Action",
     "Pack with Tessel", "Tessel --pack %F", {"nodirs"}},
    {"nemo/actions/" + kId + ".unpack.nemo_action", "Nemo Action", "Mimetypes", "Nemo Action",
     "Unpack here", "Tessel --unpack %F", {}},
};

class FileManagerActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_GUI)
            GTEST_SKIP() << "no window program in this build, so no file-manager action is installed";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
    }

    static std::string Text(const FileManagerAction &action)
    {
        return ReadBytes(InstalledPrefix() / kDataDir / action.file);
    }
};

}  // namespace

TEST_F(FileManagerActions, EachRunsTheProgramOnItsFileTypes)
{
    for (const FileManagerAction &action : kActions) {
        SCOPED_TRACE(action.file);
        ASSERT_TRUE(fs::exists(InstalledPrefix() / kDataDir / action.file));
        const std::string text = Text(action);
        auto menu = KeyFileGroup(text, action.menu_group);
        auto command = KeyFileGroup(text, action.action_group);
        EXPECT_EQ(command["Name"], action.name);
        EXPECT_EQ(command["Exec"], action.exec);
        const std::vector<std::string> types = action.types.empty() ? InstalledMimeTypes() : action.types;
        EXPECT_EQ(SplitList(menu[action.types_key]), types);
    }
    EXPECT_TRUE(fs::exists(InstalledPrefix() / kBinDir / "Tessel"));
}

// Dolphin shows the actions a service menu lists, from groups of that name.
TEST_F(FileManagerActions, DolphinServiceMenusListTheirActions)
{
    for (const FileManagerAction &action : kActions) {
        if (action.menu_group != "Desktop Entry")
            continue;
        SCOPED_TRACE(action.file);
        const std::string text = Text(action);
        auto menu = KeyFileGroup(text, "Desktop Entry");
        EXPECT_EQ(menu["Type"], "Service");
        EXPECT_EQ(menu["X-KDE-ServiceTypes"], "KonqPopupMenu/Plugin");
        const std::vector<std::string> listed = SplitList(menu["Actions"]);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ("Desktop Action " + listed[0], action.action_group);
        EXPECT_EQ(KeyFileGroup(text, action.action_group)["Icon"], kId);
    }
}

// Nemo shows an action for a selection of one file or more, and only when
// the program it runs is on the PATH.
TEST_F(FileManagerActions, NemoActionsWantASelectionAndTheProgram)
{
    for (const FileManagerAction &action : kActions) {
        if (action.menu_group != "Nemo Action")
            continue;
        SCOPED_TRACE(action.file);
        auto keys = KeyFileGroup(Text(action), "Nemo Action");
        EXPECT_EQ(keys["Selection"], "notnone");
        EXPECT_EQ(keys["Dependencies"], "Tessel;");
        EXPECT_EQ(keys["Icon-Name"], kId);
    }
}
