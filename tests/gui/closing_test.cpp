// Closing the main window ends the run whatever the log window shows.
#include "gui_helpers.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

namespace {

using Closing = WindowTest;

// Runs the message loop as the program does, closes the main window once it
// runs, and returns the loop's result: 0 when the close ended it, 2 when it
// was still running after some seconds.
int CloseMainWindowInTheLoop(QWidget *main_window)
{
    QTimer::singleShot(50, main_window, [main_window] { main_window->close(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
    return QApplication::exec();
}

TEST_F(Closing, EndsTheRunWhileTheLogWindowShows)
{
    ASSERT_TRUE(ShowActive(&main_window));
    main_window.LogCheckBox->click();
    ASSERT_TRUE(log_window.isVisible());
    EXPECT_EQ(CloseMainWindowInTheLoop(&main_window), 0);
}

}  // namespace
