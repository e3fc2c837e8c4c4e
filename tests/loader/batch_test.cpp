// "Do Encode" and "Do Decode" clicked on real files in a temporary folder:
// packed files appear beside the inputs, unpack to the same bytes, and the
// window ends with an empty list, Texts::kDone and its controls back on.
#include "LZSSDLL.h"
#include "TGauge.h"
#include "filedrag.h"
#include "gui_helpers.h"
#include "log_texts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

namespace {

// Gives each test three inputs that stress the packer differently: 165,000 bytes of repeated text,
// an empty file and 70,000 bytes of noise. The tests drop paths on the window and click a button;
// the whole batch has run by the time click() returns, so they check the outcome right after it.
class Batch : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(ShowActive(&main_window));
        ASSERT_TRUE(main_window.BtnDoEncode->isEnabled());

        std::string text;
        for (int i = 0; i < 3000; i++)
            text += "the packer packs the file, the window shows the gauge. ";
        std::string noise(70'000, '\0');
        // The fixed seed gives the same noise in every run, so a failure can be repeated.
        std::mt19937 random(7);
        for (char &byte : noise)
            byte = char(random());
        inputs = {{Path("report.txt"), text}, {Path("empty.dat"), ""}, {Path("noise.bin"), noise}};
        for (const auto &[path, bytes] : inputs)
            ASSERT_TRUE(WriteFile(path, bytes));
    }

    // encodeName gives the name in the bytes the file system uses, as the codec side works with
    // std::string paths and not with QString.
    std::string Path(const std::string &name) const
    {
        return QFile::encodeName(folder.path()).toStdString() + "/" + name;
    }

    std::vector<std::string> InputPaths() const
    {
        std::vector<std::string> paths;
        for (const auto &input : inputs)
            paths.push_back(input.first);
        return paths;
    }

    // With the originals gone, files found later under these names can only have come from
    // unpacking. A failed ASSERT here leaves just this helper, not the calling test.
    void RemoveInputs()
    {
        for (const auto &input : inputs)
            ASSERT_EQ(std::remove(input.first.c_str()), 0);
    }

    void ExpectInputsRestored()
    {
        for (const auto &[path, bytes] : inputs)
            EXPECT_EQ(ReadFile(path), bytes) << path;
    }

    // Checks the state every finished batch must leave, whether or not its files succeeded: the
    // list is empty, buttons and drops are on again, and the second gauge is back at 0.
    void ExpectFinished()
    {
        EXPECT_EQ(main_window.ItemCount(), 0);
        EXPECT_EQ(main_window.StateText->text(), Texts::kDone);
        EXPECT_TRUE(main_window.BtnDoEncode->isEnabled());
        EXPECT_TRUE(main_window.BtnDoDecode->isEnabled());
        EXPECT_TRUE(main_window.acceptDrops());
        EXPECT_EQ(main_window.Gauge2->Progress(), 0);
    }

    QTemporaryDir folder;
    std::vector<std::pair<std::string, std::string>> inputs;
};

TEST_F(Batch, PacksEachFileBesideItAndUnpacksItAgain)
{
    DropPaths(&main_window, InputPaths());
    main_window.BtnDoEncode->click();
    ExpectFinished();
    const QStringList log = LogLines(log_window);
    for (const char *name : {"report", "empty", "noise"})
        EXPECT_TRUE(log.contains(QString::fromStdString(Texts::Written(Path(name) + ".LZS")))) << name;
    // An input without bytes still gets a packed file, of a fixed size, so it isn't skipped and
    // can be restored.
    EXPECT_EQ(ReadFile(Path("empty.LZS")).size(), 272u);

    RemoveInputs();
    // The packed names have lost .txt, .dat and .bin, so restoring the inputs under their full
    // names also shows that a packed file carries the original name.
    DropPaths(&main_window, {Path("report.LZS"), Path("empty.LZS"), Path("noise.LZS")});
    main_window.BtnDoDecode->click();
    ExpectFinished();
    ExpectInputsRestored();
}

TEST_F(Batch, MergesIntoTheChosenFileAndUnpacksEveryRecord)
{
    // Set before any click, so the answer is ready whenever the save dialog is asked for.
    dialog->answer = QString::fromStdString(Path("all.lmf"));
    main_window.MergeCheckBox->click();
    DropPaths(&main_window, InputPaths());
    main_window.BtnDoEncode->click();
    ExpectFinished();
    // The batch unchecks merging when it ends, but the chosen name stays on display.
    EXPECT_FALSE(main_window.Logic().MergeChecked());
    EXPECT_EQ(main_window.EditMergeFileName->text(), QString::fromStdString(Path("all.lmf")));
    EXPECT_NE(ReadFile(Path("all.lmf")), "<missing>");

    RemoveInputs();
    // One dropped file has to give back all three inputs, the empty one included.
    DropPaths(&main_window, {Path("all.lmf")});
    main_window.BtnDoDecode->click();
    ExpectFinished();
    ExpectInputsRestored();
}

TEST_F(Batch, TheShownLogEndsOnItsLastLine)
{
    main_window.LogCheckBox->click();
    // Its "WRITE_" line is wider than the log window.
    const std::string wide = Path(std::string(150, 'w') + ".txt");
    ASSERT_TRUE(WriteFile(wide, "wide, wide, wide, wide"));
    DropPaths(&main_window, {wide, Path("report.txt")});
    main_window.BtnDoEncode->click();
    ExpectFinished();
    EXPECT_TRUE(LogShowsItsLastLine(log_window));
}

TEST_F(Batch, FailuresAreLoggedAndTheListIsStillEmptied)
{
    // The missing file comes first, so the packed report shows that the batch went on after the
    // failure.
    DropPaths(&main_window, {Path("not-there.txt"), Path("report.txt")});
    main_window.BtnDoEncode->click();
    ExpectFinished();
    const QStringList log = LogLines(log_window);
    EXPECT_TRUE(log.contains(QString::fromStdString(Texts::CannotOpen(Path("not-there.txt")))));
    EXPECT_TRUE(log.contains(QString::fromStdString(Texts::Written(Path("report.LZS")))));
}

TEST_F(Batch, FocusGoesBackToTheButtonThatStartedIt)
{
    for (QPushButton *button : {main_window.BtnDoEncode, main_window.BtnDoDecode}) {
        SCOPED_TRACE(button->text().toStdString());
        // The list is filled anew in each round because a batch empties it. The Do Decode round
        // gets a plain text file, so it checks the focus and not the unpacking.
        DropPaths(&main_window, {Path("report.txt")});
        button->setFocus();
        button->click();
        ExpectFinished();
        EXPECT_TRUE(button->hasFocus());
    }
}

// The codec with an Encode that first reports progress for a while without
// getting anywhere, as on a large file.
TCodecEntries real_codec;
// Set by a test before its click and cleared afterwards, because the lambda captures that test's
// local variables by reference. Calling it while empty would throw.
std::function<void()> before_encode;

// The signature has no room for a context argument, so the test's lambda arrives through the
// global before_encode. The real codec runs afterwards, and the packed file is still written.
void SlowlyReportingEncode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    before_encode();
    real_codec.Encode(dst, dst_len, src, src_len);
}

// The times, on a clock, at which a window itself is painted: as the
// controls are drawn on their own when they change, only a redraw of the
// whole window paints it.
struct WholeRedraws : QObject {
    // The clock is kept by reference, so it must outlive this object, and it must be running
    // before the first paint is noted.
    WholeRedraws(QWidget *window, const QElapsedTimer &clock) : window(window), clock(clock)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            times.push_back(clock.elapsed());
        // False lets the paint go on to the window; the filter only watches.
        return false;
    }
    // For a start of 0 and paints at 90, 185 and 290, the gaps are 90, 95 and 105, and the result
    // is 105. The time after the last paint isn't counted, so the caller checks it separately;
    // without paints the result is 0.
    qint64 LongestGapFrom(qint64 start) const
    {
        qint64 longest = 0;
        for (const qint64 time : times) {
            longest = std::max(longest, time - start);
            start = time;
        }
        return longest;
    }
    QWidget *window;
    const QElapsedTimer &clock;
    std::vector<qint64> times;
};

TEST_F(Batch, DrawsBothWindowsWholeAgainAtLeastEveryTenthOfASecond)
{
    main_window.LogCheckBox->click();
    ASSERT_TRUE(log_window.isVisible());
    // Handles events still pending from showing the log window, so they don't mix with the
    // measured ones.
    QApplication::processEvents();
    DropPaths(&main_window, {Path("report.txt")});

    // Saved before the swap: SlowlyReportingEncode calls through this copy, and would call itself
    // if it were taken later.
    real_codec = CodecEntries;
    CodecEntries.Encode = SlowlyReportingEncode;
    // Due at once, but timers wait for the message loop.
    bool timer_ran = false;
    QTimer::singleShot(1, &main_window, [&] { timer_ran = true; });
    QElapsedTimer clock;
    // Optional, because the watchers may only be made inside the batch, once the clock runs.
    std::optional<WholeRedraws> main_redraws;
    std::optional<WholeRedraws> log_redraws;
    qint64 reporting_time = 0;
    qint64 longest_report = 0;
    long reports = 0;
    bool timer_ran_in_batch = false;
    before_encode = [&] {
        clock.start();
        main_redraws.emplace(&main_window, clock);
        log_redraws.emplace(&log_window, clock);
        while (clock.elapsed() < 450) {
            const qint64 before = clock.elapsed();
            ProgressCallback();
            longest_report = std::max(longest_report, clock.elapsed() - before);
            reports++;
        }
        reporting_time = clock.elapsed();
        // Sampled while still inside the batch, since the timer may fire properly once the message
        // loop is back. It was due after 1 ms, so 450 ms of reports would have given it ample time
        // to fire.
        timer_ran_in_batch = timer_ran;
        // Paints after the reporting phase have no place in the gaps, so the watchers stop here.
        main_window.removeEventFilter(&*main_redraws);
        log_window.removeEventFilter(&*log_redraws);
    };
    main_window.BtnDoEncode->click();
    // Put back before the first check, so that a failed ASSERT can't leave the slow codec to later
    // tests.
    CodecEntries = real_codec;
    before_encode = nullptr;

    ExpectFinished();
    EXPECT_TRUE(LogLines(log_window).contains(QString::fromStdString(Texts::Written(Path("report.LZS")))));
    EXPECT_FALSE(timer_ran_in_batch);
    // Each redraw comes with the first report after a tenth of a second,
    // and not with every report.
    const qint64 interval = TMFormLogic::WholeRedrawInterval;
    ASSERT_LE(interval, 100);
    // A redraw can only come with a report, so it may be late by about one report, and the paint
    // is noted within another. With an interval of 100 ms and a longest report of 3 ms, 111 ms are
    // allowed.
    const qint64 allowed_gap = interval + 2 * longest_report + 5;
    ASSERT_TRUE(main_redraws && log_redraws);
    for (const WholeRedraws *redraws : {&*main_redraws, &*log_redraws}) {
        SCOPED_TRACE(redraws->window->metaObject()->className());
        ASSERT_GE(redraws->times.size(), 3u);
        // The upper bound catches a redraw on every report: 450 ms at an interval of 100 ms allow
        // 450 / 100 + 1 = 5 paints.
        EXPECT_LE(qint64(redraws->times.size()), reporting_time / interval + 1);
        EXPECT_LE(redraws->LongestGapFrom(0), allowed_gap);
        EXPECT_LE(reporting_time - redraws->times.back(), allowed_gap);
    }
    EXPECT_GT(reports, 1000);
}

// Activating another window is a window-system event that the batch's
// progress reports serve; closing the main window is asked at that moment
// and must wait for the batch's end.
TEST_F(Batch, ServesWindowSystemEventsAndClosesOnlyWhenItHasEnded)
{
    DropPaths(&main_window, {Path("report.txt")});
    QWidget other;
    other.show();
    bool other_activated = false;
    struct ActivationWatch : QObject {
        bool *activated;
        explicit ActivationWatch(bool *activated) : activated(activated) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::WindowActivate)
                *activated = true;
            return false;
        }
    } watch(&other_activated);
    other.installEventFilter(&watch);

    real_codec = CodecEntries;
    CodecEntries.Encode = SlowlyReportingEncode;
    bool activated_in_batch = false;
    bool shown_after_close = false;
    bool closed_in_batch = false;
    before_encode = [&] {
        other.activateWindow();
        QElapsedTimer clock;
        clock.start();
        // The time limit turns an activation that never arrives into a failed check instead of a
        // hang.
        while (!other_activated && clock.elapsed() < 5000)
            ProgressCallback();
        activated_in_batch = other_activated;
        main_window.close();
        shown_after_close = main_window.isVisible();
        // Long enough for the close to be served, were it not held.
        clock.start();
        while (clock.elapsed() < 3 * TMFormLogic::ServeInterval)
            ProgressCallback();
        closed_in_batch = !main_window.isVisible();
    };
    main_window.BtnDoEncode->click();
    CodecEntries = real_codec;
    before_encode = nullptr;

    EXPECT_TRUE(activated_in_batch) << "no window-system event was served during the batch";
    EXPECT_TRUE(shown_after_close);
    EXPECT_FALSE(closed_in_batch);
    EXPECT_TRUE(LogLines(log_window).contains(QString::fromStdString(Texts::Written(Path("report.LZS")))));
    EXPECT_FALSE(main_window.isVisible()) << "the close asked for during the batch was not carried out";
}

// Comparing with the log from before the clicks allows for lines written at startup.
TEST_F(Batch, EmptyListClickChangesNothing)
{
    const QStringList before = LogLines(log_window);
    main_window.BtnDoEncode->click();
    main_window.BtnDoDecode->click();
    EXPECT_EQ(LogLines(log_window), before);
    EXPECT_EQ(main_window.StateText->text(), "- Welcome -");
}

}  // namespace
