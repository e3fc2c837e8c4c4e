// Start-up with no codec library to be found: the three lines, the disabled
// buttons and drops, the log window shown under the main window.
#include "LZSSDLL.h"
#include "filedrag.h"
#include "gui_helpers.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>

namespace {

using StartUpWithoutLibrary = WindowTest;

// The working folder holds a planted LZSS.DLL that leaves this mark when it
// is loaded, and LD_LIBRARY_PATH names that folder by an empty entry.
const char kPlantedLibraryMark[] = "LZSS.DLL-was-loaded";

TEST_F(StartUpWithoutLibrary, ReportsTheMissingLibraryAndSwitchesPackingOff)
{
    ASSERT_TRUE(std::filesystem::exists("LZSS.DLL")) << "the planted library is missing";
    std::filesystem::remove(kPlantedLibraryMark);
    main_window.Logic().SetOpenWithPaths({"/tmp/one.txt"});
    // The log window it shows takes the activation over at once.
    main_window.show();
    main_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log_window.isVisible(); }));

    QStringList expected = QString::fromStdString(AboutBanner()).split(QLatin1Char('\r'));
    expected.removeLast();
    expected += {"Error: Can not load LZSS.DLL file. ", "Need LZSS.DLL for encode/decode file.",
                 "recommanded DLL version = 1.3.5"};
    EXPECT_EQ(LogLines(log_window), expected);
    EXPECT_TRUE(main_window.windowTitle().isEmpty());
    EXPECT_EQ(main_window.StatusBar->currentMessage(), "recommanded DLL version = 1.3.5");
    EXPECT_FALSE(main_window.BtnDoEncode->isEnabled());
    EXPECT_FALSE(main_window.BtnDoDecode->isEnabled());
    EXPECT_EQ(CodecEntries.Encode, nullptr);
    EXPECT_FALSE(std::filesystem::exists(kPlantedLibraryMark)) << "a LZSS.DLL of the working folder was loaded";

    // Neither open-with paths nor drops are taken.
    EXPECT_EQ(main_window.ItemCount(), 0);
    EXPECT_FALSE(main_window.acceptDrops());
    EXPECT_FALSE(DropPaths(&main_window, {"/tmp/two.txt"}).drop_accepted);
    EXPECT_EQ(main_window.ItemCount(), 0);

    EXPECT_TRUE(main_window.LogCheckBox->isChecked());
    EXPECT_TRUE(log_window.isVisible());
    const QRect frame = main_window.frameGeometry();
    EXPECT_EQ(log_window.frameGeometry().topLeft(), QPoint(frame.left(), frame.bottom() + 1));
    EXPECT_EQ(log_window.frameGeometry().width(), frame.width());

    // A later activation changes nothing.
    ASSERT_TRUE(ShowActive(&log_window));
    ASSERT_TRUE(ShowActive(&main_window));
    EXPECT_EQ(LogLines(log_window), expected);
}

TEST_F(StartUpWithoutLibrary, UnpackAndPackListNothingAndRunNothing)
{
    for (const TStartAction action : {TStartAction::Unpack, TStartAction::Pack}) {
        SCOPED_TRACE(int(action));
        TMForm window;
        window.Logic().SetOpenWithPaths({"/tmp/one.LZS"});
        window.Logic().SetStartAction(action);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.BtnDoEncode->isEnabled(); }));
        QTest::qWait(50);
        EXPECT_EQ(window.ItemCount(), 0);
        EXPECT_EQ(window.StateText->text(), "- Welcome -");
    }
}

TEST_F(StartUpWithoutLibrary, ClosingTheMainWindowEndsTheRunThoughTheLogWindowShows)
{
    main_window.show();
    main_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log_window.isVisible(); }));
    EXPECT_EQ(CloseMainWindowInTheLoop(&main_window), 0);
}

}  // namespace
