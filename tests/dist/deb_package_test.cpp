// `cpack -G DEB` from the build folder makes a package with the fields a
// Debian archive wants, dependencies computed from the programs, every file
// of the install, and no maintainer scripts, with its tree readied as
// Debian's packaging helpers ready one, which lintian accepts; its programs
// run from the package's own tree.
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

// The suite shares one package: SetUpTestSuite makes or finds it once and records its path, or the
// reason there is none, in static members. SetUp then skips or fails each test by them, and the
// tests only read the package, unpacking it into folders of their own.
class DebPackage : public ::testing::Test {
protected:
    // Under CTest the fixture test make_debian_package made the package once
    // for the run; run by hand, the suite makes its own.
    static void SetUpTestSuite()
    {
        // Leaves without a failure, because SetUp skips each test for the same reason.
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
            // Kept whether or not cpack succeeds, since SetUp prints it only when no package was
            // found.
            failure_ = Describe(command, RunProcess(command, options));
        }
        // The error code keeps a folder that does not exist from throwing: the loop then runs zero
        // times and package_ stays empty.
        std::error_code missing;
        for (const auto &entry : fs::directory_iterator(folder, missing))
            if (entry.path().extension() == ".deb")
                package_ = entry.path();
        // Names the folder searched ahead of the cpack run. With a fixture folder there was no run
        // here, so the folder is all the message holds.
        if (package_.empty())
            failure_ = "no .deb in " + folder.string() + "\n" + failure_;
    }

    static void TearDownTestSuite()
    {
        // folder_ is still null when the fixture made the package or the tools are missing, and
        // deleting null does nothing.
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
        // Only the newlines at the end are cut. Those inside stay, as the test of Description
        // needs them to tell a long description from a single line.
        const RunResult result = RunProcess({TESSEL_DPKG_DEB, "--field", package_.string(), name});
        std::string value = result.output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    static std::string Run(const std::vector<std::string> &command)
    {
        const RunResult result = RunProcess(command);
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. The caller
        // goes on with whatever output there is.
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

    // The dependencies computed by dpkg-shlibdeps come from linked libraries. Qt loads its Wayland
    // support as a plugin at run time, so that package has to be named separately.
    EXPECT_EQ(Field("Recommends"), "qt6-wayland");

    const std::string depends = Field("Depends");
    // Looks for part of the text, so a version condition or a longer package name such as
    // libqt6core6t64 passes too.
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    if (TESSEL_HAVE_GUI) {
        for (const char *runtime : {"libqt6widgets6", "libqt6gui6", "libqt6core6"})
            EXPECT_NE(depends.find(runtime), std::string::npos) << runtime << " missing from: " << depends;
    }
}

TEST_F(DebPackage, HoldsTheInstallUnderUsrAndNoMaintainerScripts)
{
    const std::string contents = Run({TESSEL_DPKG_DEB, "--contents", package_.string()});
    for (const InstalledFile &file : InstalledFiles()) {
        // The package holds the man pages compressed, as Debian does.
        const std::string packed = file.path.parent_path() == kManDir ? file.path.string() + ".gz" : file.path.string();
        // The blank and "./usr/" before the path and the newline after it pin the whole name, so
        // "note.txt.gz" could not pass for "note.txt". A symbolic link would not match, as the
        // listing adds " -> " and its target.
        EXPECT_NE(contents.find(" ./usr/" + packed + "\n"), std::string::npos) << packed << " missing from\n" << contents;
    }

    TempFolder control;
    Run({TESSEL_DPKG_DEB, "--control", package_.string(), control.Path().string()});
    // A maintainer script such as postinst would appear here as one more file and fail the test.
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
    // Without these variables the environment cannot point the loader at a library elsewhere, such
    // as one in the build folder.
    options.unset_environment = {"LD_LIBRARY_PATH", "LD_PRELOAD"};
    const RunResult result = RunProcess(command, options);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_TRUE(fs::exists(work.Path() / "note.LZS"));
    EXPECT_EQ(TestHooksObeyed(program), "") << "the packaged program obeys a test hook";
}

TEST_F(DebPackage, TreeHoldsTheCopyrightTheChangelogAndCompressedManPages)
{
    TempFolder root;
    Run({TESSEL_DPKG_DEB, "--extract", package_.string(), root.Path().string()});
    const fs::path usr = root.Path() / "usr";
    EXPECT_TRUE(fs::is_regular_file(usr / kDocDir / "copyright"));
    EXPECT_FALSE(fs::exists(usr / kIncludeDir));
    // With -dc gzip writes the text to its output and leaves the unpacked file as it is.
    const std::string changelog = Run({"/bin/gzip", "-dc", (usr / kDocDir / "changelog.gz").string()});
    EXPECT_TRUE(changelog.starts_with(std::string("tessel (") + TESSEL_VERSION + ") ")) << changelog;

    for (const auto &entry : fs::directory_iterator(usr / kManDir))
        EXPECT_EQ(entry.path().extension(), ".gz") << entry.path();
    if (TESSEL_HAVE_GUI) {
        // The link's target must carry ".gz" as well: compressing renames the page, and a link
        // still naming "Tessel.1" would lead nowhere.
        EXPECT_EQ(fs::read_symlink(usr / kManDir / "tessel.1.gz"), "Tessel.1.gz");
        EXPECT_TRUE(fs::is_regular_file(usr / kManDir / "Tessel.1.gz"));
        EXPECT_EQ(fs::read_symlink(usr / kBinDir / "tessel"), "Tessel");
    }
}

// lintian, as a Debian packager runs it: no error, and no program or library
// built without Debian's hardening flags (hardening-no-relro, -bindnow,
// -fortify-functions, -stackprotector).
TEST_F(DebPackage, LintianFindsNoErrorAndNoHardeningLeftOut)
{
    if (ToolPath(TESSEL_LINTIAN).empty())
        GTEST_SKIP() << "lintian is not installed (scripts/deps.sh test installs it)";
    // A limit of 0 shows every occurrence of a tag, where lintian would otherwise cut off a long
    // run of the same one.
    const std::vector<std::string> command = {TESSEL_LINTIAN, "--info", "--tag-display-limit", "0", package_.string()};
    RunOptions options;
    options.timeout_seconds = 300;
    const RunResult result = RunProcess(command, options);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    for (const std::string &line : result.Lines()) {
        EXPECT_FALSE(line.starts_with("E: ")) << line;
        // The hardening tags rank below errors, so neither the exit status nor the "E: " check
        // would catch them.
        EXPECT_EQ(line.find("hardening-no-"), std::string::npos) << line;
    }
}
