// The AppStream metainfo that software centres read: it passes appstreamcli's
// checks, alone and together with the installed desktop entry, and tells of
// what the install holds: the entry it launches, the file types it opens and
// the pictures of docs/.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The text of every element NAME, in order; the elements of the metainfo
// hold plain text.
std::vector<std::string> ElementTexts(const std::string &xml, const std::string &name)
{
    std::vector<std::string> texts;
    for (size_t at = xml.find("<" + name); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
        const size_t after_name = at + 1 + name.size();
        if (after_name >= xml.size() || (xml[after_name] != '>' && xml[after_name] != ' '))
            continue;
        const size_t text = xml.find('>', after_name) + 1;
        texts.push_back(xml.substr(text, xml.find('<', text) - text));
    }
    return texts;
}

class Metainfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_GUI)
            GTEST_SKIP() << "no window program in this build, so no metainfo is installed";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        ASSERT_TRUE(fs::exists(file_));
        xml_ = ReadBytes(file_);
    }

    void ExpectValid(const std::vector<std::string> &command)
    {
        const RunResult result = RunProcess(command);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    }

    fs::path file_ = InstalledPrefix() / kDataDir / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    std::string xml_;
};

}  // namespace

// validate-tree also finds the desktop entry the metainfo launches.
TEST_F(Metainfo, PassesAppstreamValidation)
{
    const std::string appstreamcli = ToolPath(TESSEL_APPSTREAMCLI);
    if (appstreamcli.empty())
        GTEST_SKIP() << "appstreamcli is not installed (scripts/deps.sh installs appstream)";
    ExpectValid({appstreamcli, "validate", "--no-net", file_.string()});
    ExpectValid({appstreamcli, "validate-tree", "--no-net", InstalledPrefix().string()});
}

TEST_F(Metainfo, DescribesTheInstalledApplication)
{
    EXPECT_EQ(ElementTexts(xml_, "id"), std::vector<std::string>{kAppId});
    const std::vector<std::string> launched = ElementTexts(xml_, "launchable");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(fs::exists(InstalledPrefix() / kDataDir / "applications" / launched[0])) << launched[0];
    EXPECT_EQ(ElementTexts(xml_, "mediatype"), InstalledMimeTypes());
    EXPECT_EQ(ElementTexts(xml_, "binary"), (std::vector<std::string>{"Tessel", "tessel"}));
    EXPECT_NE(xml_.find("<content_rating type=\"oars-1.1\""), std::string::npos);
}

TEST_F(Metainfo, ScreenshotsAreThePicturesOfDocs)
{
    const std::vector<std::string> images = ElementTexts(xml_, "image");
    const std::vector<std::string> pictures = {"main-window.png", "log-window.png"};
    ASSERT_EQ(images.size(), pictures.size());
    for (size_t i = 0; i < images.size(); i++) {
        EXPECT_EQ(images[i].rfind("https://", 0), 0u) << images[i];
        EXPECT_EQ(fs::path(images[i]).filename(), pictures[i]);
        EXPECT_TRUE(fs::exists(fs::path(TESSEL_SOURCE_DIR) / "docs" / pictures[i]));
    }
}

// The licence is the one of the copyright file (Debian calls MIT's "Expat"),
// and the release is this version.
TEST_F(Metainfo, NamesTheLicenceAndTheRelease)
{
    EXPECT_EQ(ElementTexts(xml_, "project_license"), std::vector<std::string>{"MIT"});
    EXPECT_NE(ReadBytes(InstalledPrefix() / kDocDir / "copyright").find("\nLicense: Expat\n"), std::string::npos);
    const std::string release = "<release version=\"" + std::string(TESSEL_VERSION) + "\" date=\"";
    EXPECT_NE(xml_.find(release), std::string::npos) << xml_;
}
