// scripts/deps.sh run against stand-ins for dpkg, apt-get, id and sudo that
// write down how they were called: which packages each set installs, and
// who is asked to install them.
#include "file_bytes.h"
#include "run_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The text in what is also used as the test's name, so it may hold only letters, digits and
// underscores.
struct DepsCase {
    const char *what;
    std::vector<std::string> sets;
    int user_id;
    bool sudo_installed;
    std::vector<std::string> installed;  // words of the calls' record
    std::vector<std::string> not_installed;
};

// GoogleTest finds this by the argument's type and then prints the case's name in its messages;
// without it the struct's raw bytes would be shown.
void PrintTo(const DepsCase &c, std::ostream *os)
{
    *os << c.what;
}

class DepsScript : public ::testing::TestWithParam<DepsCase> {
protected:
    void SetUp() override
    {
        const DepsCase &c = GetParam();
        bin_ = folder_.Path() / "bin";
        fs::create_directory(bin_);
        const std::string record = (folder_.Path() / "calls").string();
        // Nothing is installed yet, and no foreign architecture is added.
        Tool("dpkg-query", "exit 1");
        Tool("dpkg", "echo \"dpkg $*\" >>" + record);
        Tool("apt-get", "echo \"apt-get $*\" >>" + record);
        // Answers with the case's user id whatever it is asked, so both root and a user can be
        // played without changing who runs the tests.
        Tool("id", "echo " + std::to_string(c.user_id));
        // Records itself on a line of its own, then runs the command it was given, so the apt-get
        // behind it is recorded too. Without this file the script finds no sudo at all.
        if (c.sudo_installed)
            Tool("sudo", "echo \"sudo\" >>" + record + "; exec \"$@\"");
        // The real grep has to be linked in, as PATH leads nowhere else.
        fs::create_symlink("/bin/grep", bin_ / "grep");
    }

    void Tool(const std::string &name, const std::string &body)
    {
        const fs::path path = bin_ / name;
        // The unnamed stream is closed at the end of this statement; a script still open for
        // writing could not be run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    RunResult Run() const
    {
        // The shell is named by its full path because bin_ holds none.
        std::vector<std::string> command = {"/bin/bash", std::string(TESSEL_SOURCE_DIR) + "/scripts/deps.sh"};
        for (const std::string &set : GetParam().sets)
            command.push_back(set);
        RunOptions options;
        options.set_environment = {{"PATH", bin_.string()}};
        return RunProcess(command, options);
    }

    std::string Calls() const
    {
        const fs::path path = folder_.Path() / "calls";
        // No record means that none of the recording tools was called, and that reads as an empty
        // text.
        return fs::exists(path) ? ReadBytes(path) : std::string();
    }

    TempFolder folder_;
    fs::path bin_;
};

TEST_P(DepsScript, InstallsItsSetsAndAsksForSudoOnlyWhereNeeded)
{
    const DepsCase &c = GetParam();
    const RunResult result = Run();
    const std::string calls = Calls();
    if (c.user_id != 0 && !c.sudo_installed) {
        EXPECT_EQ(result.exit_status, 1) << result.Describe();
        EXPECT_NE(result.errors.find("needs root or sudo"), std::string::npos) << result.errors;
        // The refusal has to come before anything is changed: neither dpkg nor apt-get may have
        // been called.
        EXPECT_EQ(calls, "");
        return;
    }
    ASSERT_EQ(result.exit_status, 0) << result.Describe();
    const bool through_sudo = calls.find("sudo\n") != std::string::npos;
    // Holds in both directions: a user goes through sudo, and root does not even where sudo is
    // installed, as in WindowsBuild.
    EXPECT_EQ(through_sudo, c.user_id != 0) << calls;
    EXPECT_NE(calls.find("apt-get install"), std::string::npos) << calls;
    // The space in front makes the word start an argument. The search below goes without it and is
    // stricter: "mingw" is also found inside "g++-mingw-w64-i686-posix".
    for (const std::string &word : c.installed)
        EXPECT_NE(calls.find(" " + word), std::string::npos) << word << " not in\n" << calls;
    for (const std::string &word : c.not_installed)
        EXPECT_EQ(calls.find(word), std::string::npos) << word << " in\n" << calls;
}

const std::vector<std::string> kRunning = {"cmake", "qt6-base-dev", "qt6-wayland", "libgtest-dev"};
const std::vector<std::string> kTesting = {"lintian", "xvfb", "weston", "dpkg-dev", "clang"};
// The first entry is not a package but the arguments of a dpkg call, found in the same record.
const std::vector<std::string> kWindows = {"--add-architecture i386", "wine32:i386", "g++-mingw-w64-i686-posix",
                                           "msitools", "wixl"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The lists of NoSudoForAUser are empty because its test returns before it reads them.
INSTANTIATE_TEST_SUITE_P(
    Sets, DepsScript,
    ::testing::Values(DepsCase{"RunByDefaultAsRoot", {}, 0, false, kRunning, Joined({kTesting, kWindows, {"wine", "mingw"}})},
                      DepsCase{"RunThroughSudo", {"run"}, 1000, true, kRunning, Joined({kTesting, kWindows})},
                      DepsCase{"NoSudoForAUser", {"run"}, 1000, false, {}, {}},
                      DepsCase{"EverySetAsRoot", {"run", "test", "windows"}, 0, false, Joined({kRunning, kTesting, kWindows}), {}},
                      DepsCase{"WindowsBuild", {"run", "windows"}, 0, true, Joined({kRunning, kWindows}), kTesting}),
    [](const ::testing::TestParamInfo<DepsCase> &info) { return std::string(info.param.what); });

}  // namespace
