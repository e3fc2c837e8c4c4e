// `cpack -G DEB` from the build folder makes a package with the fields a
// Debian archive wants, dependencies computed from the programs, every file
// of the install, and no maintainer scripts; its programs run from the
// package's own tree.
#include "installed_tree.h"
#include "run_process.h"
#include "test_hooks_probe.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// cpack -G DEB needs dpkg-shlibdeps and file to compute Depends.
bool PackageToolsInstalled()
{
    return !ToolPath(TESSEL_DPKG_DEB).empty() && !ToolPath(TESSEL_DPKG_SHLIBDEPS).empty() &&
           !ToolPath(TESSEL_FILE_COMMAND).empty();
}

class DebPackage : public ::testing::Test {
protected:
    // Under CTest the fixture test make_debian_package made the package once
    // for the run; run by hand, the suite makes its own.
    static void SetUpTestSuite()
    {
        if (!PackageToolsInstalled())
            return;
        fs::path folder;
        if (!FixtureFolder().empty()) {
            folder = FixtureFolder() / "deb";
        } else {
            folder_ = new TempFolder;
            folder = folder_->Path();
            const std::vector<std::string> command = {TESSEL_CPACK_COMMAND, "-G", "DEB",
                                                      "--config", std::string(TESSEL_BUILD_DIR) + "/CPackConfig.cmake",
                                                      "-B", folder.string()};
            RunOptions options;
            options.timeout_seconds = 600;
            failure_ = Describe(command, RunProcess(command, options));
        }
        std::error_code missing;
        for (const auto &entry : fs::directory_iterator(folder, missing))
            if (entry.path().extension() == ".deb")
                package_ = entry.path();
        if (package_.empty())
            failure_ = "no .deb in " + folder.string() + "\n" + failure_;
    }

    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override
    {
        if (!PackageToolsInstalled())
            GTEST_SKIP() << "dpkg-dev or file is not installed (scripts/deps.sh installs both)";
        ASSERT_FALSE(package_.empty()) << failure_;
    }

    static std::string Field(const char *name)
    {
        const RunResult result = RunProcess({TESSEL_DPKG_DEB, "--field", package_.string(), name});
        std::string value = result.output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    static std::string Run(const std::vector<std::string> &command)
    {
        const RunResult result = RunProcess(command);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        return result.output;
    }

    static inline TempFolder *folder_ = nullptr;
    static inline fs::path package_;
    static inline std::string failure_;
};

}  // namespace

TEST_F(DebPackage, ControlFieldsNameTheProjectAndItsRuntime)
{
    EXPECT_EQ(Field("Package"), "tessel");
    EXPECT_EQ(Field("Version"), TESSEL_VERSION);
    EXPECT_EQ(Field("Section"), "utils");
    EXPECT_NE(Field("Maintainer"), "");
    EXPECT_NE(Field("Description").find("\n"), std::string::npos) << "no long description";

    const std::string depends = Field("Depends");
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    if (TESSEL_HAVE_GUI) {
        for (const char *runtime : {"libqt6widgets6", "libqt6gui6", "libqt6core6"})
            EXPECT_NE(depends.find(runtime), std::string::npos) << runtime << " missing from: " << depends;
    }
}

TEST_F(DebPackage, HoldsTheInstallUnderUsrAndNoMaintainerScripts)
{
    const std::string contents = Run({TESSEL_DPKG_DEB, "--contents", package_.string()});
    for (const InstalledFile &file : InstalledFiles())
        EXPECT_NE(contents.find(" ./usr/" + file.path.string() + "\n"), std::string::npos) << file.path << " missing from\n" << contents;

    TempFolder control;
    Run({TESSEL_DPKG_DEB, "--control", package_.string(), control.Path().string()});
    for (const auto &entry : fs::directory_iterator(control.Path()))
        EXPECT_TRUE(entry.path().filename() == "control" || entry.path().filename() == "md5sums") << entry.path().filename();
}

TEST_F(DebPackage, UnpackedProgramFindsItsLibrary)
{
    if (!TESSEL_HAVE_CLI)
        GTEST_SKIP() << "no tessel-cli in this build";
    TempFolder root;
    Run({TESSEL_DPKG_DEB, "--extract", package_.string(), root.Path().string()});
    TempFolder work;
    WriteBytes(work.Path() / "note.txt", "a note, a note, a note, a note, a note\n");
    const fs::path program = root.Path() / "usr" / kBinDir / "tessel-cli";
    const std::vector<std::string> command = {program.string(), "encode", "note.txt"};
    RunOptions options;
    options.working_folder = work.Path();
    options.unset_environment = {"LD_LIBRARY_PATH", "LD_PRELOAD"};
    const RunResult result = RunProcess(command, options);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_TRUE(fs::exists(work.Path() / "note.LZS"));
    EXPECT_EQ(TestHooksObeyed(program), "") << "the packaged program obeys a test hook";
}
