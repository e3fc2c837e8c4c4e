// Tessel started where it cannot show its windows: one line on standard
// error and exit status 1, never Qt's abort.
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// An X display number no server listens on.
std::string UnusedDisplay()
{
    for (int number = 97;; number++) {
        const std::string digits = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + digits))
            return std::string(":").append(digits);
    }
}

struct SessionCase {
    const char *what;
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
    const char *says;
};

class WithoutADisplay : public ::testing::TestWithParam<SessionCase> {};

TEST_P(WithoutADisplay, SaysSoInOneLineAndEndsWithStatusOne)
{
    const SessionCase &session = GetParam();
    RunOptions options;
    options.set_environment = session.set;
    for (auto &[name, value] : options.set_environment)
        if (value == "UNUSED")
            value = UnusedDisplay();
    options.unset_environment = session.unset;
    options.timeout_seconds = 30;
    const std::vector<std::string> command = {TESSEL_PROGRAM, "/tmp/some file.LZS"};
    const RunResult result = RunProcess(command, options);

    ASSERT_TRUE(result.exited) << Describe(command, result);
    EXPECT_EQ(result.exit_status, 1) << Describe(command, result);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(result.errors.ends_with("\n")) << result.errors;
    EXPECT_NE(result.errors.find(session.says), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, WithoutADisplay,
    ::testing::Values(
        SessionCase{"NoSession", {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, "needs a desktop session"},
        SessionCase{"UnreachableDisplay",
                    {{"DISPLAY", "UNUSED"}},
                    {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                    "cannot open the display \":"},
        SessionCase{"UnreachableDisplayNamedForQt",
                    {{"DISPLAY", "UNUSED"}, {"QT_QPA_PLATFORM", "xcb"}},
                    {"WAYLAND_DISPLAY"},
                    "cannot open the display \":"},
        SessionCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, {"DISPLAY", "WAYLAND_DISPLAY"}, "DISPLAY is not set"}),
    [](const ::testing::TestParamInfo<SessionCase> &info) { return std::string(info.param.what); });

}  // namespace
