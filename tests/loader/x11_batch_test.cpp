// The program on an X server of its own while a long batch holds its GUI
// thread: it answers the window manager's pings, draws again what another
// window uncovered and what was drawn over, holds a click until the batch
// has ended, refuses a drag meanwhile, and carries out a close asked for
// meanwhile only once the batch has written everything.
#include "held_batch.h"
#include "x11_fixture.h"

#include <map>
#include <set>

namespace {

using namespace x11test;
using Clock = std::chrono::steady_clock;

class DuringALongBatch : public OnAnXServer {
protected:
    void SetUp() override
    {
        OnAnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder_ / "a.txt", std::ios::binary) << std::string(10'000, 'a');
        std::ofstream(folder_ / "big.txt", std::ios::binary) << SlowInput(40 << 20, 17);
        ASSERT_TRUE(hold_.Prepare());
        Environment environment = hold_.Environment();
        environment.emplace_back("LZSS_THREADS", "1");
        program_ = Start(hold_.Program(), {"--pack", "a.txt", "big.txt"}, environment);
        // a.txt is packed: the batch is at big.txt now, and held there.
        WaitForThePackedFile(&main_window_, &log_window_, "a.LZS");
        hold_.ProgramStarted();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(BatchEnded()) << "the batch was over too soon to tell";
    }

    // Lets the batch go on to its end, 40 MiB still to be encoded.
    void LetTheBatchGoOn() { hold_.LetGoOn(); }

    void TearDown() override
    {
        LetTheBatchGoOn();
        if (program_.valid()) {
            if (auto window = x_->MappedWindow(""))
                x_->AskToClose(*window);
            program_.wait();
        }
        OnAnXServer::TearDown();
    }

    bool BatchEnded() const { return fs::exists(folder_ / "big.LZS"); }

    // The point at (x, y) of the main window's client area on the screen
    // (there is no frame without a window manager).
    std::pair<int, int> OnScreen(int x, int y)
    {
        const XClient::Rect rect = x_->FrameRect(main_window_);
        return {rect.left + x, rect.top + y};
    }

    HeldBatch hold_;
    std::future<RunResult> program_;
    xcb_window_t main_window_ = 0;
    xcb_window_t log_window_ = 0;
};

TEST_F(DuringALongBatch, AnswersEveryPingWithinASecond)
{
    LetTheBatchGoOn();
    constexpr auto kPingEvery = std::chrono::milliseconds(250);
    std::map<uint32_t, Clock::time_point> sent;
    std::map<uint32_t, Clock::duration> answered_after;
    uint32_t serial = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(50);
    Clock::time_point last_ping;
    while (!BatchEnded() && Clock::now() < deadline) {
        if (Clock::now() - last_ping >= kPingEvery) {
            last_ping = Clock::now();
            sent[++serial] = last_ping;
            x_->Ping(main_window_, serial);
        }
        for (const uint32_t answer : x_->PingAnswers())
            if (sent.count(answer) && !answered_after.count(answer))
                answered_after[answer] = Clock::now() - sent[answer];
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto batch_end = Clock::now();
    ASSERT_TRUE(BatchEnded()) << "the batch did not end";
    ASSERT_GE(sent.size(), 4u) << "the batch was too short to tell";
    for (const auto &[number, time] : sent) {
        if (batch_end - time < std::chrono::seconds(1))
            continue;  // still within its second when the batch ended
        SCOPED_TRACE("ping " + std::to_string(number) + " of " + std::to_string(sent.size()));
        ASSERT_TRUE(answered_after.count(number)) << "not answered within a second";
        EXPECT_LE(answered_after[number], std::chrono::seconds(1));
    }
}

TEST_F(DuringALongBatch, HoldsAClickUntilItHasEndedAndRefusesADrag)
{
    LetTheBatchGoOn();
    if (!fs::exists(TESSEL_XDOTOOL))
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): no clicks from outside";
    // A click on "View log. messages.", ticked by --pack: once handled it
    // hides the log window.
    const auto [x, y] = OnScreen(150, 176);
    const RunResult click =
        Run({TESSEL_XDOTOOL, "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, 30).get();
    ASSERT_EQ(click.exit_status, 0) << click.errors;
    EXPECT_FALSE(x_->DragAcceptedAt(main_window_, 200, 60)) << "a drop is taken during the batch";
    // Each look at the window comes before the look at the file, so that a
    // window hidden while the file is still missing was hidden in the batch.
    bool log_shown_throughout = true;
    while (program_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const bool shown = x_->MappedWindow("LOG").has_value();
        if (BatchEnded())
            break;
        log_shown_throughout = log_shown_throughout && shown;
    }
    ASSERT_TRUE(BatchEnded()) << "the batch did not end";
    EXPECT_TRUE(log_shown_throughout) << "the click was handled during the batch";
    EXPECT_TRUE(WaitFor([&] { return !x_->MappedWindow("LOG"); }, 10)) << "the click was lost";
    EXPECT_TRUE(x_->MappedWindow("").has_value());
}

TEST_F(DuringALongBatch, ClosesOnlyOnceEverythingIsWritten)
{
    LetTheBatchGoOn();
    x_->AskToClose(main_window_);
    bool shown_throughout = true;
    while (program_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const bool shown = x_->MappedWindow("").has_value();
        if (BatchEnded())
            break;
        shown_throughout = shown_throughout && shown;
    }
    EXPECT_TRUE(shown_throughout) << "the window closed during the batch";
    ASSERT_EQ(program_.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the close was lost";
    const RunResult result = program_.get();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder_))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "a.LZS", "big.txt", "big.LZS"}));
    EXPECT_GT(fs::file_size(folder_ / "big.LZS"), 272u);
}

TEST_F(DuringALongBatch, DrawsUncoveredPartsAgainAtOnce)
{
    constexpr uint32_t kCoverColour = 0xff00ff;  // in neither window
    for (const xcb_window_t window : {main_window_, log_window_}) {
        SCOPED_TRACE(window == main_window_ ? "main window" : "log window");
        const XClient::Rect rect = x_->FrameRect(window);
        auto in_state_box = [&](size_t i) {
            const int x = int(i % size_t(rect.width)), y = int(i / size_t(rect.width));
            return window == main_window_ && x >= rect.width * 6 / 10 && y >= rect.height * 55 / 100 &&
                   y < rect.height * 92 / 100;
        };
        auto differing = [&](const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
            size_t count = 0;
            for (size_t i = 0; i < a.size() && i < b.size(); i++)
                count += a[i] != b[i] && !in_state_box(i);
            return count;
        };
        // The step from a.txt to big.txt (the list's selection, the status
        // bar's last line) reaches the screen with the next redraw: the
        // picture to compare with is the one that stays.
        std::vector<uint32_t> before = x_->ScreenPixels(rect);
        ASSERT_TRUE(WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::vector<uint32_t> now = x_->ScreenPixels(rect);
            const bool same = differing(before, now) == 0;
            before = std::move(now);
            return same;
        }, 10)) << "the window never stood still";
        ASSERT_FALSE(before.empty());
        const xcb_window_t cover = x_->Cover(rect, kCoverColour);
        const auto uncovered = Clock::now();
        x_->Uncover(cover);
        std::vector<uint32_t> after;
        const bool drawn = WaitFor([&] {
            after = x_->ScreenPixels(rect);
            return std::count(after.begin(), after.end(), kCoverColour) == 0;
        }, 5);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - uncovered);
        ASSERT_FALSE(BatchEnded()) << "the batch was over too soon to tell";
        ASSERT_TRUE(drawn) << std::count(after.begin(), after.end(), kCoverColour)
                           << " pixels still show the window that lay over it";
        RecordProperty(window == main_window_ ? "main_redrawn_ms" : "log_redrawn_ms", int(took.count()));
        // Meanwhile the batch moves only the state box (its text and gauges,
        // in the lower right of the main window): everything else looks as
        // it did before it was covered.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(differing(before, after), 0u) << "the window looks different after it was uncovered";
    }
}

// Pixels spoilt with no expose event to say so come back with the next
// whole redraw, every control included.
TEST_F(DuringALongBatch, DrawsDefacedWindowsWholeAgain)
{
    constexpr uint32_t kColour = 0xff00ff;
    for (const xcb_window_t window : {main_window_, log_window_}) {
        SCOPED_TRACE(window == main_window_ ? "main window" : "log window");
        const XClient::Rect rect = x_->FrameRect(window);
        x_->Deface(window, kColour);
        std::vector<uint32_t> after;
        const bool drawn = WaitFor([&] {
            after = x_->ScreenPixels(rect);
            return std::count(after.begin(), after.end(), kColour) == 0;
        }, 5);
        ASSERT_FALSE(BatchEnded()) << "the batch was over too soon to tell";
        ASSERT_TRUE(drawn) << std::count(after.begin(), after.end(), kColour) << " pixels still defaced";
    }
}
}  // namespace
