// Start-up with the codec library beside the program: the report, the
// caption, a second activation, the open-with paths, and the progress bridge.
#include "LZSSDLL.h"
#include "TGauge.h"
#include "filedrag.h"
#include "gui_helpers.h"
#include "log_texts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {

using StartUp = WindowTest;

// Puts together the whole log that a successful start leaves: the banner, the fixed lines, then
// the function list fetched from the library itself. It calls through CodecEntries, so the library
// has to be loaded by then; the tests call it after the window has made its report.
QStringList ReadyReport()
{
    QStringList lines = QString::fromStdString(AboutBanner()).split(QLatin1Char('\r'));
    // Splitting "a\rb\r" gives "a", "b" and an empty piece, so the piece after the last carriage
    // return is taken off before the report's own lines follow.
    lines.removeLast();
    lines += {"LZSS.DLL ready", "Library initial code = VORN_LZSS_CODEC_x86", "Library version = 1.2.1",
              "Library functions :"};
    lines += QString::fromLatin1(CodecEntries.GetFunctionList()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines += "= READY =";
    return lines;
}

TEST_F(StartUp, ReportsTheLibraryAtTheFirstActivation)
{
    EXPECT_TRUE(log_window.LogText().isEmpty());  // creation writes nothing
    ASSERT_TRUE(ShowActive(&main_window));

    EXPECT_EQ(LogLines(log_window), ReadyReport());
    EXPECT_EQ(main_window.windowTitle(), "Tessel v1.2b (VORN_LZSS_CODEC_x86 version1.2.1)");
    EXPECT_EQ(main_window.StatusBar->currentMessage(), "= READY =");
    EXPECT_TRUE(main_window.BtnDoEncode->isEnabled());
    EXPECT_TRUE(main_window.BtnDoDecode->isEnabled());
    EXPECT_TRUE(main_window.FileDrag->EnableDrop());
    EXPECT_FALSE(log_window.isVisible());
    EXPECT_FALSE(main_window.LogCheckBox->isChecked());
    // Placed under the main window, as wide as it, its height unchanged.
    main_window.LogCheckBox->click();
    ASSERT_TRUE(log_window.isVisible());
    const QRect frame = main_window.frameGeometry();
    // QRect's bottom() is top + height - 1, so bottom() + 1 is the first row below the frame: a
    // frame at 100 that is 50 high ends at 149, and the log window starts at 150.
    EXPECT_EQ(log_window.frameGeometry().topLeft(), QPoint(frame.left(), frame.bottom() + 1));
    EXPECT_EQ(log_window.frameGeometry().width(), frame.width());
    EXPECT_EQ(log_window.height(), 230);
}

TEST_F(StartUp, MainWindowIsCentredWhenFirstShown)
{
    ASSERT_TRUE(ShowActive(&main_window));
    const QPoint centre = main_window.frameGeometry().center();
    const QPoint screen_centre = main_window.screen()->availableGeometry().center();
    // Both centres are rounded to whole pixels, so one pixel off in each direction, a sum of 2,
    // still counts as centred.
    EXPECT_LE((centre - screen_centre).manhattanLength(), 2);
}

TEST_F(StartUp, LaterActivationsChangeNothing)
{
    ASSERT_TRUE(ShowActive(&main_window));
    const QStringList report = LogLines(log_window);
    log_window.show();
    // The log window has to take the activation first, or showing the main window again would
    // bring no second one to test.
    ASSERT_TRUE(ShowActive(&log_window));
    // A spot that placing the window under the main one would not give: a second placing would
    // show in pos().
    log_window.move(3, 3);
    ASSERT_TRUE(ShowActive(&main_window));
    EXPECT_EQ(LogLines(log_window), report);
    EXPECT_EQ(log_window.pos(), QPoint(3, 3));
}

TEST_F(StartUp, TakesOpenWithPathsAfterTheReportLikeADrop)
{
    main_window.Logic().SetOpenWithPaths({"/tmp/one.txt", "/tmp/two.LZS"});
    ASSERT_TRUE(ShowActive(&main_window));
    QStringList expected = ReadyReport();
    // The paths' lines must come after "= READY =", in the order given.
    expected += {QString::fromStdString(Texts::Added("/tmp/one.txt")), QString::fromStdString(Texts::Added("/tmp/two.LZS"))};
    EXPECT_EQ(LogLines(log_window), expected);
    ASSERT_EQ(main_window.ItemCount(), 2);
    EXPECT_EQ(main_window.ItemText(1), "/tmp/two.LZS");
}

// Keeps the activations from the main window, as a desktop does that holds
// back a program started from a terminal, or a display without a window
// manager.
struct ActivationBlocker : QObject {
    explicit ActivationBlocker(QWidget *window) : window(window) { window->installEventFilter(this); }
    // The window must outlive the blocker, since this still calls into it. Qt ignores the removal
    // of a filter that is no longer installed, so a Release() before it does no harm.
    ~ActivationBlocker() override { Release(); }
    void Release() { window->removeEventFilter(this); }
    // Returning true ends the event here, before the window sees it; events of other types pass.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::WindowActivate; }
    QWidget *window;
};

TEST_F(StartUp, ReportsOnceWhenShownWithoutAnActivation)
{
    ActivationBlocker blocker(&main_window);
    main_window.Logic().SetOpenWithPaths({"/tmp/one.txt"});
    main_window.show();
    // The caption is empty until the report is made, so its filling shows that the report came
    // with the activation still held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main_window.windowTitle().isEmpty(); }, 5000));
    QStringList expected = ReadyReport();
    expected += QString::fromStdString(Texts::Added("/tmp/one.txt"));
    EXPECT_EQ(LogLines(log_window), expected);
    EXPECT_EQ(main_window.ItemCount(), 1);

    // The activation that comes at last changes nothing.
    blocker.Release();
    ASSERT_TRUE(ShowActive(&log_window));
    ASSERT_TRUE(ShowActive(&main_window));
    EXPECT_EQ(LogLines(log_window), expected);
}

TEST_F(StartUp, LeavesAWindowTheUserMovedBeforeTheReportWhereItIs)
{
    ActivationBlocker blocker(&main_window);
    main_window.show();
    // Moved after the showing but before the report, so a centring done with the report would undo
    // it.
    main_window.move(40, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main_window.windowTitle().isEmpty(); }, 5000));
    EXPECT_EQ(main_window.frameGeometry().topLeft(), QPoint(40, 30));
}

int32_t fake_count = 0;
int32_t FakeProgressCount() { return fake_count; }

TEST_F(StartUp, ProgressRedrawsOnlyWhatChanged)
{
    ASSERT_TRUE(ShowActive(&main_window));
    // Paints still pending from the showing are worked off here, or the counters below would count
    // them.
    QApplication::processEvents();
    // CodecEntries is shared by the whole program, so it is put back at the end. The checks in
    // between are EXPECTs, which go on after a failure, so that line is reached.
    const TCodecEntries saved = CodecEntries;
    CodecEntries.GetProgressCount = FakeProgressCount;

    main_window.Logic().SetGauge1Max(1 << 20);
    fake_count = 0;
    {
        PaintCounter counter(&main_window);
        ProgressCallback();  // the gauge's new maximum is news
        EXPECT_EQ(counter.paints[main_window.Gauge1], 1);
    }
    {
        PaintCounter counter(&main_window);
        // 1024 calls, each about a tenth of a percent: the percentage goes from 0 to 100 in 100
        // changes, and the calls between two changes must paint nothing.
        for (fake_count = 1024; fake_count <= (1 << 20); fake_count += 1024)
            ProgressCallback();
        EXPECT_EQ(main_window.Gauge1->Progress(), 1 << 20);
        EXPECT_EQ(counter.paints[main_window.Gauge1], 100);  // one per new percentage
        EXPECT_EQ(counter.Total(), 100);
    }
    {
        PaintCounter counter(&main_window);
        main_window.Logic().AddLog("a new status bar text");
        ProgressCallback();
        EXPECT_GE(counter.paints[main_window.StatusBar], 1);
        EXPECT_EQ(counter.paints[main_window.Gauge1], 0);

        fake_count = (1 << 21);  // above the maximum: a full gauge, no error
        const int before = counter.Total();
        ProgressCallback();
        EXPECT_EQ(main_window.Gauge1->PercentDone(), 100);
        // Twice the maximum still shows as 100 percent, which the gauge showed before, so nothing
        // is painted.
        EXPECT_EQ(counter.Total(), before);
    }
    CodecEntries = saved;
}

}  // namespace
