// The program on a real X server (Xvfb), seen from outside as a user would.
// Without a window manager nothing ever activates its window: it still
// reports at start-up and runs --pack, the log window asks for a frame
// without buttons, and closing the main window ends the program whatever
// the log window shows. Under a window manager (openbox) the main window's
// frame is centred and the log window hangs under it. Skipped where Xvfb or
// openbox is not installed.
#include "x11_fixture.h"

namespace {

using namespace x11test;

TEST_F(OnAnXServer, ReportsWithoutAnActivationPacksAndEndsWhenTheMainWindowCloses)
{
    const std::string text(50'000, 'x');
    std::ofstream(folder_ / "notes.txt", std::ios::binary) << text;
    std::future<RunResult> program = Start(TESSEL_PROGRAM, {"--pack", "notes.txt"});
    xcb_window_t main_window = 0;
    xcb_window_t log_window = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForThePackedFile(&main_window, &log_window));

    // Move and resize, a title bar and a border: no minimise, maximise or close.
    const std::string hints = x_->Property(log_window, x_->Atom("_MOTIF_WM_HINTS"));
    ASSERT_EQ(hints.size(), 20u);
    uint32_t flags_functions_decorations[3];
    std::memcpy(flags_functions_decorations, hints.data(), sizeof flags_functions_decorations);
    EXPECT_EQ(flags_functions_decorations[0], 3u);
    EXPECT_EQ(flags_functions_decorations[1], 2u | 4u);
    EXPECT_EQ(flags_functions_decorations[2], 2u | 4u | 8u);

    // Files dragged over any part of the window are taken, the status bar
    // included (the window's client area is 409 x 233, the status bar its
    // bottom 19 pixels).
    for (const auto &[x, y] : {std::pair{200, 60}, {60, 148}, {330, 180}, {100, 224}, {300, 230}})
        EXPECT_TRUE(x_->DragAcceptedAt(main_window, x, y)) << x << ", " << y;

    // No frame here, so the window itself is centred.
    const auto [dx, dy] = x_->CentreOffset(main_window);
    EXPECT_LE(std::abs(dx), 1);
    EXPECT_LE(std::abs(dy), 1);

    const RunResult result = CloseFromTheFrame(main_window, program);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_LT(fs::file_size(folder_ / "notes.LZS"), text.size());
}

TEST_F(OnAnXServer, EndsWhenTheMainWindowClosesThoughTheMissingLibraryShowsTheLog)
{
    // A copy of the program away from LZSS.DLL.
    const fs::path program_copy = folder_ / "Tessel";
    fs::copy_file(TESSEL_PROGRAM, program_copy);
    std::future<RunResult> program = Start(program_copy.string(), {});

    std::optional<xcb_window_t> main_window;
    ASSERT_TRUE(WaitFor([&] { return x_->MappedWindow("LOG") && (main_window = x_->MappedWindow("")); }))
        << "the log window did not come up";
    EXPECT_FALSE(x_->DragAcceptedAt(*main_window, 200, 60)) << "drops are taken without the library";
    const RunResult result = CloseFromTheFrame(*main_window, program);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
}

TEST_F(UnderOpenbox, CentresTheFrameHangsTheLogWindowUnderItAndEndsWhenTheMainWindowCloses)
{
    std::ofstream(folder_ / "notes.txt", std::ios::binary) << std::string(50'000, 'x');
    std::future<RunResult> program = Start(TESSEL_PROGRAM, {"--pack", "notes.txt"});
    xcb_window_t main_window = 0;
    xcb_window_t log_window = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForThePackedFile(&main_window, &log_window));

    // The window is centred again once openbox has framed it, and the log
    // window follows; on a busy machine that may come a little later.
    ASSERT_GT(x_->FrameRect(main_window).height, 233) << "openbox gave the window no frame";
    EXPECT_TRUE(WaitFor([&] {
        const auto [dx, dy] = x_->CentreOffset(main_window);
        return std::abs(dx) <= 1 && std::abs(dy) <= 1;
    }, 5)) << "the frame is not centred: off by " << x_->CentreOffset(main_window).first << ", "
        << x_->CentreOffset(main_window).second;
    const XClient::Rect main_frame = x_->FrameRect(main_window);
    EXPECT_TRUE(WaitFor([&] {
        const XClient::Rect log_frame = x_->FrameRect(log_window);
        return log_frame.left == main_frame.left && log_frame.top == main_frame.top + main_frame.height &&
               log_frame.width == main_frame.width;
    }, 5)) << "the log window does not hang under the main window";

    const RunResult result = CloseFromTheFrame(main_window, program);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
}

}  // namespace
