// `Tessel FILE...`, as the desktop entry's "Exec=Tessel %F" runs it: the
// installed program, offscreen, takes the paths into its file list after the
// start-up report exactly as a drop would, and takes none without its codec
// library. The probe plugin (open_with_probe.cpp) reports what the windows
// hold.
#include "installed_tree.h"
#include "log_texts.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

struct WindowReport {
    std::vector<std::string> listed;
    std::vector<std::string> log;
    std::vector<std::string> icons;
};

WindowReport ParseReport(const std::string &output)
{
    WindowReport report;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("LIST ", 0) == 0)
            report.listed.push_back(line.substr(5));
        else if (line.rfind("LOG ", 0) == 0)
            report.log.push_back(line.substr(4));
        else if (line.rfind("ICON ", 0) == 0)
            report.icons.push_back(line.substr(5));
    }
    return report;
}

size_t IndexOf(const std::vector<std::string> &lines, const std::string &wanted)
{
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == wanted)
            return i;
    return lines.size();
}

class OpenWith : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_GUI)
            GTEST_SKIP() << "no window program in this build";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        fs::create_directories(data_ / "a folder");
        WriteBytes(data_ / "report.txt", "report\n");
        WriteBytes(data_ / "two words.LZS", "LZSS");
    }

    // Runs the program offscreen in the data folder with the probe loaded,
    // until the probe has reported and closed it.
    WindowReport RunTessel(const fs::path &program, const std::vector<std::string> &arguments)
    {
        std::vector<std::string> command = {program.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        RunOptions options;
        options.working_folder = data_;
        options.set_environment = {{"QT_QPA_PLATFORM", "offscreen"},
                                   {"QT_QPA_GENERIC_PLUGINS", "tesselprobe"},
                                   {"QT_PLUGIN_PATH", TESSEL_PROBE_PLUGIN_PATH}};
        options.unset_environment = {"LD_LIBRARY_PATH", "LD_PRELOAD"};
        options.timeout_seconds = 60;
        const RunResult result = RunProcess(command, options);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        WindowReport report = ParseReport(result.output);
        EXPECT_FALSE(report.log.empty()) << "the probe reported nothing\n" << Describe(command, result);
        return report;
    }

    TempFolder work_;
    fs::path data_ = fs::canonical(work_.Path()) / "data";
    fs::path installed_ = InstalledPrefix() / kBinDir / "Tessel";
};

}  // namespace

TEST_F(OpenWith, ArgumentsAreListedAfterTheStartUpReportLikeADrop)
{
    // Relative and absolute paths, a folder, a name with a blank, a path
    // that does not exist and one given twice: a drop takes them all as
    // they come, as full paths.
    const std::vector<std::string> arguments = {"report.txt", (data_ / "two words.LZS").string(), "a folder",
                                                (data_ / "missing.lmf").string(), "report.txt"};
    const std::vector<std::string> full_paths = {(data_ / "report.txt").string(), (data_ / "two words.LZS").string(),
                                                 (data_ / "a folder").string(), (data_ / "missing.lmf").string(),
                                                 (data_ / "report.txt").string()};
    const WindowReport report = RunTessel(installed_, arguments);

    EXPECT_EQ(report.listed, full_paths);
    const size_t ready = IndexOf(report.log, "= READY =");
    ASSERT_LT(ready, report.log.size()) << "no start-up report";
    std::vector<std::string> after_report(report.log.begin() + long(ready) + 1, report.log.end());
    std::vector<std::string> expected_adds;
    for (const std::string &path : full_paths)
        expected_adds.push_back(Texts::Added(path));
    EXPECT_EQ(after_report, expected_adds);
}

TEST_F(OpenWith, WithoutTheCodecLibraryNothingIsTaken)
{
    // Not even from the folder it runs in.
    const fs::path alone = work_.Path() / "alone/bin";
    fs::create_directories(alone);
    fs::copy_file(installed_, alone / "Tessel");
    fs::copy_file(InstalledPrefix() / kCodecDir / "LZSS.DLL", data_ / "LZSS.DLL");

    const WindowReport report = RunTessel(alone / "Tessel", {"report.txt"});
    EXPECT_TRUE(report.listed.empty());
    EXPECT_LT(IndexOf(report.log, "Error: Can not load LZSS.DLL file. "), report.log.size());
    for (const std::string &line : report.log)
        EXPECT_NE(line.rfind(Texts::Added(""), 0), 0u) << line;
}

TEST_F(OpenWith, BothWindowsCarryTheApplicationIcon)
{
    const WindowReport report = RunTessel(installed_, {});
    EXPECT_EQ(report.icons, (std::vector<std::string>{"TMForm set", "TLForm set"}));
}
