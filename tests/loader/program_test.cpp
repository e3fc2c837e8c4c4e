// Tessel started as a command: --help and --version answer with or without
// a desktop, a wrong option is a usage error; and started where it cannot
// show its windows, one line on standard error and exit status 1, never
// Qt's abort.
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// An X display number no server listens on.
std::string UnusedDisplay()
{
    // Counts up from 97 with no upper limit and stops at the first number that has no socket file
    // in /tmp/.X11-unix, where an X server puts its local socket. With X97 present and X98 absent
    // the result is ":98". Nothing reserves the number, so it holds only as long as no server
    // starts on it.
    for (int number = 97;; number++) {
        const std::string digits = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + digits))
            return std::string(":").append(digits);
    }
}

// One environment to start the program in: "set" is applied, "unset" is taken away, and "says" is
// a piece of text that standard error must contain. A value of "UNUSED" in "set" is a placeholder
// that the test replaces.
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
    // The loop goes by reference over the copy in options, so the shared parameter keeps its
    // placeholder and the display number is looked up just before the program starts.
    for (auto &[name, value] : options.set_environment)
        if (value == "UNUSED")
            value = UnusedDisplay();
    options.unset_environment = session.unset;
    options.timeout_seconds = 30;
    const std::vector<std::string> command = {TESSEL_PROGRAM, "/tmp/some file.LZS"};
    const RunResult result = RunProcess(command, options);

    // Stops the test here if the program did not exit, since the status and texts checked below
    // describe a finished run.
    ASSERT_TRUE(result.exited) << Describe(command, result);
    EXPECT_EQ(result.exit_status, 1) << Describe(command, result);
    // Together with the next check this proves one complete line: "a\nb" has one newline but does
    // not end with it, and "a\nb\n" has two.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(result.errors.ends_with("\n")) << result.errors;
    EXPECT_NE(result.errors.find(session.says), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
}

// The texts for an unreachable display end at the colon because the number after it is picked at
// run time.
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

struct CommandCase {
    const char *what;
    std::vector<std::string> arguments;
    int status;
    const char *output;  // what standard output begins with
    const char *errors;  // what standard error holds
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.what;
}

class AsACommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(AsACommand, AnswersWithoutOpeningAWindowWithOrWithoutADesktop)
{
    const CommandCase &c = GetParam();
    // The answer must be the same in both environments; the trace tells which pass a failure
    // belongs to.
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "offscreen" : "no desktop session");
        RunOptions options;
        if (desktop)
            options.set_environment = {{"QT_QPA_PLATFORM", "offscreen"}};
        else
            options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        options.timeout_seconds = 30;
        std::vector<std::string> command = {TESSEL_PROGRAM};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = RunProcess(command, options);

        ASSERT_TRUE(result.exited) << Describe(command, result);
        EXPECT_EQ(result.exit_status, c.status) << Describe(command, result);
        // An empty expected output is a prefix of any text, so the usage-error cases leave
        // standard output unchecked.
        EXPECT_TRUE(result.output.starts_with(c.output)) << result.output;
        // Tests the first character: an empty string means that standard error must be empty too,
        // not that it goes unchecked.
        if (*c.errors) {
            EXPECT_NE(result.errors.find(c.errors), std::string::npos) << result.errors;
        } else {
            EXPECT_EQ(result.errors, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AsACommand,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, 0, "Usage: Tessel [FILE...]\n", ""},
        CommandCase{"HelpAmongFiles", {"a.LZS", "--help"}, 0, "Usage: Tessel", ""},
        CommandCase{"Version", {"--version"}, 0, "Tessel " TESSEL_VERSION "\n", ""},
        CommandCase{"UnknownOption", {"-x", "a.LZS"}, 2, "", "Tessel: unknown option -x\nTry 'Tessel --help'"},
        CommandCase{"BothBatches", {"--pack", "--unpack", "a"}, 2, "", "--pack and --unpack cannot be given together"}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.what); });

// After "--" an argument that begins with "-" names a file: without a
// desktop the program goes on to say that it needs one.
TEST(AsACommandAfterDoubleDash, DashedArgumentsAreFiles)
{
    // The status tells the readings apart: "-x" read as an option would give 2 and "--help" would
    // give 0, while 1 comes from going on to the missing desktop.
    RunOptions options;
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const std::vector<std::string> command = {TESSEL_PROGRAM, "--", "-x", "--help"};
    const RunResult result = RunProcess(command, options);
    EXPECT_EQ(result.exit_status, 1) << Describe(command, result);
    EXPECT_NE(result.errors.find("needs a desktop session"), std::string::npos) << result.errors;
}

}  // namespace
