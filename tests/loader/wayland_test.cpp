// The program under a real Wayland compositor (weston, headless), through
// Qt's Wayland platform, with no X display: it reports its library in its
// caption, packs and unpacks a batch, answers the shell's pings while a
// long batch runs, holds a click and carries out a close asked for
// meanwhile once the batch has ended, and says nothing on standard error
// (the X11 parts step aside). Skipped where weston or Qt's Wayland
// platform is not installed.
#include "held_batch.h"
#include "outside_helpers.h"
#include "run_process.h"
#include "wayland_proxy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const char kCaption[] = "Tessel v1.2b (VORN_LZSS_CODEC_x86 version1.2.1)";

class UnderWeston : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(TESSEL_WESTON))
            GTEST_SKIP() << "weston is not installed (Debian package weston): the program is not tried under Wayland";
        if (!fs::exists(TESSEL_QT_WAYLAND_PLUGIN))
            GTEST_SKIP() << "Qt's Wayland platform is not installed (Debian package qt6-wayland)";
        char folder_template[] = "/tmp/tessel-wayland-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder_template), nullptr);
        base_ = folder_template;
        runtime_ = base_ / "runtime";  // XDG_RUNTIME_DIR: the owner's alone
        folder_ = base_ / "files";
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directory(folder_);

        const fs::path pid_file = base_ / "weston.pid";
        compositor_ = std::async(std::launch::async, [this, pid_file] {
            RunOptions options;
            options.set_environment = {{"XDG_RUNTIME_DIR", runtime_.string()}};
            options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "LD_PRELOAD"};
            options.timeout_seconds = 300;
            return RunProcess({"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$1\" --backend=headless-backend.so "
                                                "--socket=compositor --idle-time=0",
                               pid_file.string(), TESSEL_WESTON},
                              options);
        });
        ASSERT_TRUE(WaitFor([&] { return fs::exists(runtime_ / "compositor"); })) << "weston did not start";
        std::ifstream(pid_file) >> compositor_pid_;
        ASSERT_GT(compositor_pid_, 0);
    }

    void TearDown() override
    {
        proxy_.reset();
        if (compositor_pid_ > 0)
            kill(compositor_pid_, SIGTERM);
        if (compositor_.valid())
            compositor_.wait();
        if (!base_.empty())
            fs::remove_all(base_);
    }

    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts the program with these arguments, connected to weston through
    // a proxy that plays the desktop's part.
    std::future<RunResult> Start(const std::vector<std::string> &arguments, const std::string &program = TESSEL_PROGRAM,
                                 const Environment &environment = {})
    {
        proxy_.reset();
        proxy_.emplace((runtime_ / "proxy").string(), (runtime_ / "compositor").string());
        std::vector<std::string> command = {program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::async(std::launch::async, [this, command, environment] {
            RunOptions options;
            options.working_folder = folder_;
            options.set_environment = {{"XDG_RUNTIME_DIR", runtime_.string()},
                                       {"WAYLAND_DISPLAY", "proxy"},
                                       {"QT_QPA_PLATFORM", "wayland"},
                                       {"LZSS_THREADS", "1"},
                                       {"LSAN_OPTIONS", "suppressions=" TESSEL_WAYLAND_LEAKS ":print_suppressions=0:fast_unwind_on_malloc=0"}};
            options.set_environment.insert(options.set_environment.end(), environment.begin(), environment.end());
            options.unset_environment = {"DISPLAY", "LD_PRELOAD"};
            options.timeout_seconds = 90;
            return RunProcess(command, options);
        });
    }

    bool TitleShown(const std::string &title)
    {
        const std::vector<std::string> titles = proxy_->Titles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }

    // Asks the main window to close and returns how the program ended.
    RunResult Close(std::future<RunResult> &program)
    {
        EXPECT_TRUE(proxy_->AskToClose(kCaption));
        if (program.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            ADD_FAILURE() << "the program still runs after its main window was closed";
        return program.get();
    }

    std::set<std::string> Names()
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path base_, runtime_, folder_;
    std::future<RunResult> compositor_;
    pid_t compositor_pid_ = 0;
    std::optional<WaylandProxy> proxy_;
};

TEST_F(UnderWeston, ReportsItsLibraryPacksUnpacksAndEndsWhenTheMainWindowCloses)
{
    const std::string notes = "notes to pack, notes to pack, notes to pack, notes to pack\n";
    const std::string data(30'000, 'd');
    std::ofstream(folder_ / "notes.txt", std::ios::binary) << notes;
    std::ofstream(folder_ / "data.bin", std::ios::binary) << data;

    std::future<RunResult> program = Start({"--pack", "notes.txt", "data.bin"});
    ASSERT_TRUE(proxy_->Listening());
    EXPECT_TRUE(WaitFor([&] { return TitleShown(kCaption); })) << "no start-up report in the caption";
    EXPECT_TRUE(WaitFor([&] { return TitleShown("LOG"); })) << "the log window is not shown";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(folder_ / "notes.LZS") && fs::exists(folder_ / "data.LZS"); }))
        << "--pack wrote nothing";
    RunResult result = Close(program);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.Describe();
    EXPECT_EQ(result.errors, "");
    EXPECT_LT(fs::file_size(folder_ / "data.LZS"), data.size());

    fs::remove(folder_ / "notes.txt");
    fs::remove(folder_ / "data.bin");
    program = Start({"--unpack", "notes.LZS", "data.LZS"});
    if (!WaitFor([&] { return fs::exists(folder_ / "notes.txt") && fs::exists(folder_ / "data.bin"); })) {
        const RunResult stopped = Close(program);
        FAIL() << "--unpack wrote nothing; it said: " << stopped.errors;
    }
    ASSERT_TRUE(WaitFor([&] { return TitleShown(kCaption); }));
    result = Close(program);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.Describe();
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Contents(folder_ / "notes.txt"), notes);
    EXPECT_EQ(Contents(folder_ / "data.bin"), data);
}

// The program packs a.txt, then is held at big.txt by the codec until the
// test lets it go on: the batch is known to run meanwhile.
class UnderWestonDuringALongBatch : public UnderWeston {
protected:
    void SetUp() override
    {
        UnderWeston::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder_ / "a.txt", std::ios::binary) << std::string(10'000, 'a');
        std::ofstream(folder_ / "big.txt", std::ios::binary) << SlowInput(40 << 20, 29);
        ASSERT_TRUE(hold_.Prepare());
        program_ = Start({"--pack", "a.txt", "big.txt"}, hold_.Program(), hold_.Environment());
        ASSERT_TRUE(WaitFor([&] { return TitleShown(kCaption) && fs::exists(folder_ / "a.LZS"); }))
            << "the batch did not start";
        hold_.ProgramStarted();
        ASSERT_FALSE(BatchEnded()) << "the batch was over too soon to tell";
        // Its requests reach the compositor with the batch's next serving.
        ASSERT_TRUE(WaitFor([&] { return TitleShown("LOG"); })) << "the log window is not shown";
    }

    void TearDown() override
    {
        hold_.LetGoOn();
        if (program_.valid()) {
            proxy_->AskToClose(kCaption);
            program_.wait();
        }
        UnderWeston::TearDown();
    }

    bool BatchEnded() const { return fs::exists(folder_ / "big.LZS"); }

    // Sends a ping and waits for its answer: the program has read whatever
    // the proxy passed on before it.
    bool PingAnswered(uint32_t serial)
    {
        return proxy_->Ping(serial) && WaitFor([&] { return proxy_->Answers().count(serial) > 0; }, 5);
    }

    HeldBatch hold_;
    std::future<RunResult> program_;
};

TEST_F(UnderWestonDuringALongBatch, AnswersPingsAndClosesOnlyWhenItHasEnded)
{
    constexpr uint32_t kPingsHeld = 8;
    constexpr uint32_t kCloseAfter = 2;
    std::map<uint32_t, Clock::time_point> sent;
    uint32_t serial = 0;
    bool close_asked = false;
    Clock::time_point last_ping;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!BatchEnded() && Clock::now() < deadline) {
        if (Clock::now() - last_ping >= std::chrono::milliseconds(250)) {
            last_ping = Clock::now();
            ASSERT_TRUE(proxy_->Ping(++serial));
            sent[serial] = last_ping;
        }
        if (serial == kCloseAfter && !close_asked)
            close_asked = proxy_->AskToClose(kCaption);
        // The batch goes on once the pings held have been sent. The ping
        // after the close is past its second by then: answered, it says that
        // the close reached the program during the batch.
        if (serial >= kPingsHeld)
            hold_.LetGoOn();
        EXPECT_NE(program_.wait_for(std::chrono::milliseconds(5)), std::future_status::ready)
            << "the program ended during the batch";
    }
    const auto batch_end = Clock::now();
    ASSERT_TRUE(BatchEnded()) << "the batch did not end";
    ASSERT_TRUE(close_asked);
    ASSERT_GE(sent.size(), kPingsHeld);
    const auto answers = proxy_->Answers();
    for (const auto &[number, time] : sent) {
        if (batch_end - time < std::chrono::seconds(1))
            continue;  // still within its second when the batch ended
        SCOPED_TRACE("ping " + std::to_string(number) + " of " + std::to_string(sent.size()));
        const auto answer = answers.find(number);
        ASSERT_NE(answer, answers.end()) << "not answered";
        EXPECT_LE(answer->second - time, std::chrono::seconds(1));
    }

    ASSERT_EQ(program_.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the close was lost";
    const RunResult result = program_.get();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.Describe();
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "a.LZS", "big.txt", "big.LZS"}));
}

// The proxy's mouse clicks "View log. messages." (ticked by --pack) while
// the batch runs: the log window must stay until the batch has ended, and
// go then. The main window's surface holds Qt's own title bar above the
// client area, about 30 pixels high, so the click aims at the middle of
// the check box's height below that.
TEST_F(UnderWestonDuringALongBatch, HoldsAClickUntilItHasEnded)
{
    constexpr int kTitleBar = 30;
    ASSERT_TRUE(proxy_->OfferMouse());
    ASSERT_TRUE(WaitFor([&] { return proxy_->MouseTaken(); })) << "the program took no pointer";
    ASSERT_TRUE(proxy_->Click(kCaption, 150, kTitleBar + 176));
    // The first answer says the program has read the click, the second
    // that it has served its window system's events once more since.
    ASSERT_TRUE(PingAnswered(1) && PingAnswered(2)) << "the program stopped answering in the batch";
    bool log_shown_throughout = TitleShown("LOG");
    hold_.LetGoOn();
    // Each look at the windows comes before the look at the file, so that a
    // window hidden while the file is still missing was hidden in the batch.
    while (program_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const bool shown = TitleShown("LOG");
        if (BatchEnded())
            break;
        log_shown_throughout = log_shown_throughout && shown;
    }
    ASSERT_TRUE(BatchEnded()) << "the batch did not end";
    EXPECT_TRUE(log_shown_throughout) << "the click was handled during the batch";
    EXPECT_TRUE(WaitFor([&] { return !TitleShown("LOG"); }, 10)) << "the click was lost";
    const RunResult result = Close(program_);
    EXPECT_EQ(result.exit_status, 0) << result.Describe();
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "a.LZS", "big.txt", "big.LZS"}));
}

}  // namespace
