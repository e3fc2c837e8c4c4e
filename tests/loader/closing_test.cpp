// Closing the main window ends the run whatever the log window shows.
// (Without the codec library, where the log window shows from the start:
// startup_missing_test.cpp.)
#include "gui_helpers.h"
#include "window_fixture.h"

#include <QCheckBox>

namespace {

using Closing = WindowTest;

TEST_F(Closing, EndsTheRunWhileTheLogWindowShows)
{
    ASSERT_TRUE(ShowActive(&main_window));
    main_window.LogCheckBox->click();
    ASSERT_TRUE(log_window.isVisible());
    EXPECT_EQ(CloseMainWindowInTheLoop(&main_window), 0);
}

TEST_F(Closing, EndsTheRunWhateverAWindowManagerDidToTheLogWindow)
{
    ASSERT_TRUE(ShowActive(&main_window));
    main_window.LogCheckBox->click();
    log_window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(CloseMainWindowInTheLoop(&main_window), 0);
}

}  // namespace
