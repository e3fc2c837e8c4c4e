// The installed shared-mime-info package is well-formed XML, and
// update-mime-database builds from it a database with both file types, their
// names and their magic.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path InstalledPackage()
{
    return InstalledPrefix() / kDataDir / "mime/packages" / (std::string(kAppId) + ".xml");
}

class MimePackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        ASSERT_TRUE(fs::exists(InstalledPackage()));
    }
};

}  // namespace

TEST_F(MimePackage, IsWellFormed)
{
    const std::string xmllint = ToolPath(TESSEL_XMLLINT);
    if (xmllint.empty())
        GTEST_SKIP() << "xmllint is not installed (scripts/deps.sh installs it)";
    const std::vector<std::string> command = {xmllint, "--noout", InstalledPackage().string()};
    const RunResult result = RunProcess(command);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_EQ(result.output + result.errors, "") << Describe(command, result);
}

TEST_F(MimePackage, UpdateMimeDatabaseBuildsBothTypesFromIt)
{
    const std::string updater = ToolPath(TESSEL_UPDATE_MIME_DATABASE);
    if (updater.empty())
        GTEST_SKIP() << "update-mime-database is not installed (scripts/deps.sh installs it)";
    TempFolder share;
    const fs::path mime = share.Path() / "mime";
    fs::create_directories(mime / "packages");
    fs::copy_file(InstalledPackage(), mime / "packages" / InstalledPackage().filename());

    const std::vector<std::string> command = {updater, mime.string()};
    const RunResult result = RunProcess(command);
    ASSERT_EQ(result.exit_status, 0) << Describe(command, result);
    // It notes that the folder is not on the search path; anything it finds
    // wrong in the package it reports as a warning or an error.
    for (const char *complaint : {"arning", "rror", "nknown", "nvalid"})
        EXPECT_EQ((result.output + result.errors).find(complaint), std::string::npos) << Describe(command, result);

    // Globs match regardless of case and are stored in lower case.
    const std::string globs = ReadBytes(mime / "globs2");
    for (const char *glob : {"application/x-tessel-lzs:*.lzs", "application/x-tessel-lmf:*.lmf"})
        EXPECT_NE(globs.find(glob), std::string::npos) << glob << " missing from\n" << globs;
    const std::string magic = ReadBytes(mime / "magic");
    for (const char *type : {"application/x-tessel-lzs]", "application/x-tessel-lmf]"})
        EXPECT_NE(magic.find(type), std::string::npos) << type;
    EXPECT_NE(magic.find("LZSS"), std::string::npos);
    for (const char *type : {"x-tessel-lzs.xml", "x-tessel-lmf.xml"})
        EXPECT_TRUE(fs::exists(mime / "application" / type)) << type;
}
