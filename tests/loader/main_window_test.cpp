// The main window's layout, its list, log, merge choice, log window
// toggling and docking, through the real widgets.
#include "TGauge.h"
#include "filedrag.h"
#include "gui_helpers.h"
#include "log_texts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using MainWindow = WindowTest;

// The table holds each control's place in its own parent's coordinates. Tops and heights must
// match exactly, while lefts and widths are lower bounds, because a wider desktop font may push
// columns to the right.
TEST_F(MainWindow, HasItsControlsAtTheirPlaces)
{
    struct Expected {
        QWidget *control;
        QRect geometry;
        QString text;
    };
    const Expected controls[] = {
        {main_window.FileListBox, QRect(8, 8, 393, 121), {}},
        {main_window.BtnDoEncode, QRect(8, 136, 121, 25), "Do Encode"},
        {main_window.LogCheckBox, QRect(136, 168, 121, 17), "View log. messages."},
        {main_window.BtnDoDecode, QRect(136, 136, 113, 25), "Do Decode"},
        {main_window.MergeCheckBox, QRect(8, 168, 121, 17), "Merge as one file."},
        {main_window.EditMergeFileName, QRect(8, 188, 249, 21), "NO FILE"},
        {main_window.GroupBox, QRect(264, 136, 137, 73), "State"},
        {main_window.StateText, QRect(8, 16, 121, 17), "- Welcome -"},
        {main_window.Gauge1, QRect(8, 32, 121, 17), {}},
        {main_window.Gauge2, QRect(8, 48, 121, 17), {}},
        {main_window.StatusBar, QRect(0, 214, 409, 19), {}},
    };
    // Columns grow, and those to their right move over, where a caption in
    // the desktop's font needs more room than the layout gives (checked in
    // caption_test.cpp); rows stay as they are.
    const int widened = main_window.width() - 409;
    // The extra width caps how far a right edge may move. If the window came out 429 wide, widened
    // would be 20, and the group box, whose right edge is 264 + 137 - 1 = 400 in the layout, could
    // reach 420 at most.
    EXPECT_GE(widened, 0);
    for (const Expected &expected : controls) {
        SCOPED_TRACE(expected.control->metaObject()->className());
        const QRect geometry = expected.control->geometry();
        EXPECT_EQ(geometry.top(), expected.geometry.top());
        EXPECT_EQ(geometry.height(), expected.geometry.height());
        EXPECT_GE(geometry.left(), expected.geometry.left());
        EXPECT_GE(geometry.width(), expected.geometry.width());
        EXPECT_LE(geometry.right(), expected.geometry.right() + widened);
        // Push buttons and check boxes both match QAbstractButton. The list, the gauges and the
        // status bar match no branch, so their text stays null, which compares equal to the empty
        // text in the table.
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(expected.control))
            text = button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(expected.control))
            text = edit->text();
        else if (auto *box = qobject_cast<QGroupBox *>(expected.control))
            text = box->title();
        else if (auto *label = qobject_cast<QLabel *>(expected.control))
            text = label->text();
        EXPECT_EQ(text, expected.text);
    }
    EXPECT_EQ(main_window.height(), 233);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(main_window.minimumSize(), main_window.maximumSize());
    EXPECT_FALSE(main_window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main_window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(main_window.windowTitle().isEmpty());
    EXPECT_TRUE(main_window.EditMergeFileName->isReadOnly());
    EXPECT_FALSE(main_window.LogCheckBox->isChecked());
    EXPECT_FALSE(main_window.MergeCheckBox->isChecked());
    EXPECT_EQ(main_window.Gauge1->ForeColor(), QColor(0, 0, 128));
    EXPECT_EQ(main_window.Gauge2->ForeColor(), QColor(0, 128, 0));
    EXPECT_EQ(main_window.font().pixelSize(), 11);
    EXPECT_TRUE(main_window.FileDrag->EnableDrop());
    EXPECT_TRUE(main_window.acceptDrops());
}

TEST_F(MainWindow, TabMovesThroughTheControlsInTheirOrder)
{
    const std::vector<QWidget *> expected = {
        main_window.FileListBox,  main_window.BtnDoEncode,   main_window.LogCheckBox,
        main_window.BtnDoDecode,  main_window.MergeCheckBox, main_window.EditMergeFileName};
    // The focus chain is a ring that also holds widgets Tab skips, so the walk keeps those whose
    // policy includes TabFocus and ends when it is back at the list. The test comes at the end of
    // the loop because the start is also the stop.
    std::vector<QWidget *> order;
    QWidget *widget = main_window.FileListBox;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != main_window.FileListBox);
    EXPECT_EQ(order, expected);
}

TEST_F(MainWindow, LogWindowIsAHiddenButtonlessToolWindow)
{
    EXPECT_EQ(log_window.windowTitle(), "LOG");
    EXPECT_FALSE(log_window.isVisible());
    // Qt::Tool shares its bits with Popup and Dialog, so the window type is masked out and
    // compared whole; testing for single bits would also let other types pass.
    EXPECT_EQ(log_window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(log_window.windowFlags() &
                 (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(log_window.size(), QSize(491, 230));
    EXPECT_TRUE(log_window.LogEdit->isReadOnly());
}

TEST_F(MainWindow, DropsAppendPathsInOrderAndLogEach)
{
    main_window.FileListBox->addItem("already there");
    // These paths would show up sorting (b comes before a), removal of duplicates (a.txt comes
    // twice) and faulty decoding of the space and the ampersand. The item added beforehand stays
    // at index 0, so path i lands at index i + 1.
    const std::vector<std::string> paths = {"/tmp/b & c.txt", "/tmp/a.txt", "/tmp/a.txt", "/tmp/some folder"};
    // Over a control as well as over the bare window.
    EXPECT_TRUE(DropUriList(&main_window, UriListOf(paths), QPoint(200, 60)).drop_accepted);

    ASSERT_EQ(main_window.ItemCount(), 5);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(main_window.ItemText(i + 1), paths[i]);
    EXPECT_EQ(main_window.FileListBox->item(1)->text(), "/tmp/b & c.txt");
    EXPECT_EQ(main_window.FileListBox->visualItemRect(main_window.FileListBox->item(1)).height(), 16);
    EXPECT_EQ(LogLines(log_window),
              QStringList({QString::fromStdString(Texts::Added("/tmp/b & c.txt")), QString::fromStdString(Texts::Added("/tmp/a.txt")), QString::fromStdString(Texts::Added("/tmp/a.txt")), QString::fromStdString(Texts::Added("/tmp/some folder"))}));
    EXPECT_EQ(main_window.StatusBar->currentMessage(), QString::fromStdString(Texts::Added("/tmp/some folder")));
}

TEST_F(MainWindow, DropsOverEveryPartOfTheWindowAreTaken)
{
    // The drops below go through windowHandle(), which is null until the window has a native
    // window; showing it first creates one.
    ASSERT_TRUE(ShowActive(&main_window));
    QWidget *const parts[] = {main_window.FileListBox, main_window.BtnDoEncode, main_window.LogCheckBox,
                              main_window.BtnDoDecode,  main_window.MergeCheckBox, main_window.EditMergeFileName,
                              main_window.GroupBox,     main_window.StateText,   main_window.Gauge1,
                              main_window.Gauge2,       main_window.StatusBar};
    int dropped = 0;
    for (QWidget *part : parts) {
        SCOPED_TRACE(part->metaObject()->className());
        // Some parts may sit inside another control, so the centre is mapped up to the window,
        // whose coordinates the drop uses.
        const QPoint centre = part->mapTo(&main_window, part->rect().center());
        const DropResult result =
            DropUriList(main_window.windowHandle(), UriListOf({"/tmp/over-a-control.txt"}), centre);
        EXPECT_TRUE(result.enter_accepted);
        EXPECT_TRUE(result.drop_accepted);
        // The same path is dropped each time and duplicates are kept, so the count rises by
        // exactly one per part. A drop handled both by a control and by the window would raise it
        // by two.
        EXPECT_EQ(main_window.ItemCount(), ++dropped);
    }
    main_window.Logic().AddLog("a status bar message under the pointer");
    EXPECT_TRUE(DropUriList(main_window.windowHandle(), UriListOf({"/tmp/over-the-message.txt"}),
                            main_window.StatusBar->geometry().center())
                    .drop_accepted);
}

TEST_F(MainWindow, NamesThatAreNotUtf8ReachTheJobsUnchanged)
{
    // The byte E9 followed by "s" or "." is not valid UTF-8, so a path that went through an
    // ordinary UTF-8 decode would come back changed. In the uri-list it travels as %E9, and
    // ItemText has to return the original bytes.
    const std::string path = "/tmp/r\xE9sum\xE9.txt";  // Latin-1 bytes
    DropPaths(&main_window, {path});
    ASSERT_EQ(main_window.ItemCount(), 1);
    EXPECT_EQ(main_window.ItemText(0), path);
}

TEST_F(MainWindow, DeleteKeyRemovesTheSelectedItemOnly)
{
    DropPaths(&main_window, {"/tmp/1", "/tmp/2", "/tmp/3"});
    main_window.FileListBox->clearSelection();
    QTest::keyClick(main_window.FileListBox, Qt::Key_Delete);
    EXPECT_EQ(main_window.ItemCount(), 3);  // nothing selected

    main_window.SelectItem(1);
    // Modifiers make no difference to Delete: with index 1 selected, "/tmp/2" goes and its
    // neighbours close up in order.
    QTest::keyClick(main_window.FileListBox, Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(main_window.ItemCount(), 2);
    EXPECT_EQ(main_window.ItemText(0), "/tmp/1");
    EXPECT_EQ(main_window.ItemText(1), "/tmp/3");

    // Backspace is not a second delete key, even with an item selected.
    main_window.SelectItem(0);
    QTest::keyClick(main_window.FileListBox, Qt::Key_Backspace);
    EXPECT_EQ(main_window.ItemCount(), 2);

    main_window.RemoveAllItems();
    QTest::keyClick(main_window.FileListBox, Qt::Key_Delete);
    EXPECT_EQ(main_window.ItemCount(), 0);
}

TEST_F(MainWindow, DeleteKeyInTheLogEmptiesItWhole)
{
    for (int i = 0; i < 200; i++)
        main_window.Logic().AddLog("line " + std::to_string(i));
    // An ordinary key leaves the log alone; with Delete, no selection is needed and all 200 lines
    // go, whatever modifier is held.
    QTest::keyClick(log_window.LogEdit, Qt::Key_A);
    EXPECT_EQ(LogLines(log_window).size(), 200);

    QTest::keyClick(log_window.LogEdit, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(log_window.LogText().isEmpty());
    // Emptying the log does not touch the status bar, which still shows the last message added.
    EXPECT_EQ(main_window.StatusBar->currentMessage(), "line 199");
    QTest::keyClick(log_window.LogEdit, Qt::Key_Delete);
    EXPECT_TRUE(log_window.LogText().isEmpty());
}

TEST_F(MainWindow, AddLogSplitsAtLineBreaksAndShowsTheWholeTextInTheStatusBar)
{
    main_window.Logic().AddLog("first\rsecond\rthird");
    main_window.Logic().AddLog(AboutBanner());
    // A break at the end closes the last line without opening an empty one, so this adds two
    // lines, "a" and "b", and not three.
    main_window.Logic().AddLog("a\nb\n");
    QStringList expected = {"first", "second", "third"};
    // The banner follows the three lines above, so it takes indices 3 to 6. Its lines are read
    // back from the log and reused in the expected list; only the rule of 45 signs and the empty
    // line after it are checked by content here.
    const QStringList banner = LogLines(log_window).mid(3, 4);
    EXPECT_EQ(banner[2], QString(45, QLatin1Char('=')));
    EXPECT_TRUE(banner[3].isEmpty());
    expected += banner;
    expected += QStringList({"a", "b"});
    EXPECT_EQ(LogLines(log_window), expected);
    // Splitting applies to the log alone: the status bar gets the text with its line breaks still
    // in it.
    EXPECT_EQ(main_window.StatusBar->currentMessage(), "a\nb\n");

    main_window.Logic().AddLog("first\rsecond");
    EXPECT_EQ(main_window.StatusBar->currentMessage(), "first\rsecond");
}

TEST_F(MainWindow, AboutBannerIsFourLinesEachEndingInACarriageReturn)
{
    const std::string banner = AboutBanner();
    EXPECT_EQ(std::count(banner.begin(), banner.end(), '\r'), 4);
    EXPECT_EQ(banner.find('\n'), std::string::npos);
    EXPECT_NE(banner.find("Tessel"), std::string::npos);
    // This ending holds three of the four carriage returns, so just one is left to part the text
    // before it into two lines. The last two returns in a row make the fourth, empty line.
    EXPECT_TRUE(banner.ends_with("\r" + std::string(45, '=') + "\r\r"));
}

TEST_F(MainWindow, SetStateShowsTheTextAtOnce)
{
    // No events are processed between the call and the check, so the label must already have its
    // new text when SetState returns. A job that keeps the thread busy can rely on that.
    main_window.Logic().SetState("ENCODING..");
    EXPECT_EQ(main_window.StateText->text(), "ENCODING..");
}

TEST_F(MainWindow, TickingMergeRunsTheSaveDialogAndTakesTheChosenPath)
{
    dialog->answer = "/tmp/out/all files.lmf";
    main_window.MergeCheckBox->click();
    ASSERT_EQ(dialog_runs.size(), 1u);
    EXPECT_EQ(dialog_runs[0].title, "Save to (Merged file : LMF)");
    EXPECT_EQ(dialog_runs[0].filter, "LZSS Merged File (LMF)|*.lmf");
    EXPECT_EQ(dialog_runs[0].default_ext, "lmf");
    // The field shows "NO FILE" at this point, but that placeholder is not offered to the dialog
    // as a file name.
    EXPECT_TRUE(dialog_runs[0].start_name.isEmpty());
    EXPECT_TRUE(main_window.Logic().MergeChecked());
    EXPECT_EQ(main_window.EditMergeFileName->text(), "/tmp/out/all files.lmf");
    EXPECT_EQ(main_window.Logic().MergeFileName(), "/tmp/out/all files.lmf");

    // Clearing opens no dialog and keeps the path; ticking again starts at it.
    main_window.MergeCheckBox->click();
    EXPECT_EQ(dialog_runs.size(), 1u);
    EXPECT_EQ(main_window.Logic().MergeFileName(), "/tmp/out/all files.lmf");
    // With no answer the dialog counts as cancelled. The box stays ticked all the same, and the
    // path chosen earlier is kept.
    dialog->answer.reset();
    main_window.MergeCheckBox->click();
    ASSERT_EQ(dialog_runs.size(), 2u);
    EXPECT_EQ(dialog_runs[1].start_name, "/tmp/out/all files.lmf");
    EXPECT_TRUE(main_window.Logic().MergeChecked());
    EXPECT_EQ(main_window.Logic().MergeFileName(), "/tmp/out/all files.lmf");

    main_window.Logic().UncheckMerge();
    EXPECT_FALSE(main_window.Logic().MergeChecked());
    EXPECT_EQ(dialog_runs.size(), 2u);
}

// The logic sets a box and runs its handler itself: the box's own signal
// must not run it a second time.
TEST_F(MainWindow, ABoxSetByTheLogicRunsItsHandlerOnce)
{
    main_window.Logic().SetChecked(TCheckBoxId::Merge, true);
    // One run is right; a count of two would mean that both the logic and the box's signal had
    // called the handler.
    EXPECT_TRUE(main_window.MergeCheckBox->isChecked());
    EXPECT_EQ(dialog_runs.size(), 1u);
}

TEST_F(MainWindow, CancellingTheFirstSaveDialogLeavesNoFile)
{
    // setChecked emits toggled but not clicked, so the dialog must hang on the change of state and
    // not on a mouse click. After a cancel the box is still ticked, and MergeFileName returns the
    // literal "NO FILE", which a caller must not take for a path.
    main_window.MergeCheckBox->setChecked(true);
    EXPECT_EQ(dialog_runs.size(), 1u);
    EXPECT_TRUE(main_window.Logic().MergeChecked());
    EXPECT_EQ(main_window.EditMergeFileName->text(), "NO FILE");
    EXPECT_EQ(main_window.Logic().MergeFileName(), "NO FILE");
}

TEST_F(MainWindow, LogCheckBoxShowsAndHidesTheLogWindow)
{
    main_window.Logic().AddLog("logged while hidden");
    main_window.LogCheckBox->click();
    EXPECT_TRUE(log_window.isVisible());
    EXPECT_EQ(LogLines(log_window), QStringList{"logged while hidden"});
    main_window.LogCheckBox->click();
    EXPECT_FALSE(log_window.isVisible());
    main_window.LogCheckBox->setChecked(true);  // as start-up ticks it
    EXPECT_TRUE(log_window.isVisible());

    // The close request is refused, so the window cannot disappear while its box is still ticked.
    log_window.close();  // its frame cannot close it
    EXPECT_TRUE(log_window.isVisible());
}

// Counts the raise requests that reach a window.
struct RaiseCounter : QObject {
    // The filter only watches: it returns false, so each event still reaches the window.
    // QWidget::raise sends a ZOrderChange event, which can be counted even where no window manager
    // shows the stacking.
    explicit RaiseCounter(QWidget *window) { window->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        raises += event->type() == QEvent::ZOrderChange;
        return false;
    }
    int raises = 0;
};

TEST_F(MainWindow, TickingShowsTheLogWindowNormalAndInFrontWhateverWasDoneToIt)
{
    ASSERT_TRUE(ShowActive(&main_window));
    RaiseCounter counter(&log_window);
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(int(state));
        main_window.LogCheckBox->setChecked(true);
        // The geometry is noted while the window is still in its normal state, since this is the
        // place it must return to after being minimized, maximized or made full screen.
        const QRect placed = log_window.geometry();
        log_window.setWindowState(state);  // as a window manager's frame may do
        main_window.LogCheckBox->setChecked(false);
        EXPECT_FALSE(log_window.isVisible());

        // The count is taken after the window is hidden, so that only a raise made by the next
        // tick can increase it.
        const int raises_before = counter.raises;
        main_window.LogCheckBox->setChecked(true);
        EXPECT_TRUE(log_window.isVisible());
        EXPECT_EQ(log_window.windowState(), Qt::WindowNoState);
        EXPECT_EQ(log_window.geometry(), placed);
        EXPECT_GT(counter.raises, raises_before);
        main_window.LogCheckBox->setChecked(false);
    }
}

TEST_F(MainWindow, ScrollsSidewaysOnlyForAPathWiderThanTheList)
{
    ASSERT_TRUE(ShowActive(&main_window));
    QListWidget *list = main_window.FileListBox;
    std::vector<std::string> short_paths;
    // At 16 pixels a row, 20 items need 320 pixels in a list 121 high, so the vertical bar must
    // appear. It narrows the viewport, and that alone must not bring up the horizontal one.
    for (int i = 0; i < 20; i++)
        short_paths.push_back("/tmp/short-" + std::to_string(i) + ".txt");
    DropPaths(&main_window, short_paths);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->isVisible(); }));
    // Pending layout work is finished first, since a bar that was merely late would otherwise pass
    // as absent.
    QApplication::processEvents();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // Each item is still drawn across the whole list.
    EXPECT_EQ(list->visualItemRect(list->item(0)).width(), list->viewport()->width());

    DropPaths(&main_window, {"/tmp/" + std::string(200, 'w') + ".txt"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->horizontalScrollBar()->isVisible(); }));
}

TEST_F(MainWindow, PointerOverTheBareWindowDocksTheLogWindowKeepingItsSize)
{
    ASSERT_TRUE(ShowActive(&main_window));  // the first activation docks it too
    main_window.move(100, 50);
    log_window.setGeometry(700, 600, 520, 333);
    // Between "Do Decode" and the group box.
    const QPoint bare((main_window.BtnDoDecode->geometry().right() + main_window.GroupBox->x()) / 2, 150);
    // With the layout's own sizes the point is x = (248 + 264) / 2 = 256, in the gap between the
    // button and the box. A null child proves that no control covers it, even if the columns have
    // moved.
    ASSERT_EQ(main_window.childAt(bare), nullptr);

    QTest::mouseMove(&main_window, bare);  // hidden log window: docked all the same
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below. A frame with top 50 and height 233 has bottom 282, and the log window's frame starts
    // at 283.
    const QRect frame = main_window.frameGeometry();
    EXPECT_EQ(log_window.frameGeometry().topLeft(), QPoint(frame.left(), frame.bottom() + 1));
    EXPECT_EQ(log_window.size(), QSize(520, 333));

    log_window.move(5, 5);
    // This event goes straight to the window, which must tell by itself that the point belongs to
    // the group box. In the layout's own sizes the centre is (332, 172), so the point is (332,
    // 189), within the box's rows 136 to 208. Neither this move nor the one over the button may
    // dock the log window again.
    const QPointF group_box_point = main_window.GroupBox->geometry().center() + QPointF(0, 17);
    QMouseEvent over_group_box(QEvent::MouseMove, group_box_point, group_box_point,
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&main_window, &over_group_box);
    QTest::mouseMove(main_window.BtnDoEncode, QPoint(10, 10));
    EXPECT_EQ(log_window.pos(), QPoint(5, 5));
}

TEST_F(MainWindow, ResizingTheLogWindowResizesItsMemo)
{
    log_window.show();
    log_window.resize(600, 400);
    // Resizes may be delivered late, so events are processed before the memo is measured; it must
    // fill the window with no margin.
    QApplication::processEvents();
    EXPECT_EQ(log_window.LogEdit->size(), QSize(600, 400));
}

}  // namespace

namespace {

// The log follows its newest line, also when a line wider than the memo
// brings up the sideways scroll bar, or the window is shown or made smaller
// after the lines came; a user who scrolled back up is left there.
TEST_F(MainWindow, LogFollowsItsLastLineUntilTheUserScrollsBack)
{
    ASSERT_TRUE(ShowActive(&main_window));
    // The lines arrive while the log window is still hidden, so the view has to reach the end when
    // it is shown and not just when a line is added.
    for (int i = 0; i < 40; i++)
        main_window.Logic().AddLog("line " + std::to_string(i));
    main_window.LogCheckBox->click();
    QApplication::processEvents();
    EXPECT_TRUE(LogShowsItsLastLine(log_window));

    main_window.Logic().AddLog("WRITE_" + std::string(300, 'w') + " -> OK.");
    QApplication::processEvents();
    EXPECT_TRUE(LogShowsItsLastLine(log_window));

    // Half the height shows fewer lines, which raises the scroll bar's maximum; a view that kept
    // its old value would no longer be at the end.
    log_window.resize(log_window.width(), log_window.height() / 2);
    QApplication::processEvents();
    EXPECT_TRUE(LogShowsItsLastLine(log_window));

    QScrollBar *bar = log_window.LogEdit->verticalScrollBar();
    // Away from the maximum, the view counts as scrolled back: the next line may raise the maximum
    // but must leave the value at 0.
    bar->setValue(0);
    main_window.Logic().AddLog("one more");
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace

namespace {

// The real save dialog, confirmed: its history goes to Tessel's own folder
// of the user's configuration, not to the QtProject.conf that every Qt
// program shares.
TEST(SaveDialog, KeepsItsHistoryInTesselsOwnFolder)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The variable must point at the temporary folder before the history is redirected and the
    // dialog opens, because Qt derives its configuration paths from it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    KeepDialogHistoryInOwnFolder();

    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Merged file");
    dialog.Filter = QStringLiteral("Merged packed file|*.lmf");
    dialog.DefaultExt = QStringLiteral("lmf");
    dialog.FileName = config.path() + QStringLiteral("/all.lmf");
    QTimer confirm;
    // Execute blocks in the dialog's own event loop, so the timer confirms it from inside. It
    // repeats every 10 ms because the first ticks may come before the dialog is up, and it calls
    // accept by name because activeModalWidget returns a plain QWidget.
    QObject::connect(&confirm, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(modal, "accept");
    });
    confirm.start(10);
    ASSERT_TRUE(dialog.Execute(nullptr));
    confirm.stop();

    // The file keeps the name Qt gives it; only its folder differs, so both places are checked.
    EXPECT_TRUE(QFile::exists(config.path() + QStringLiteral("/tessel/QtProject.conf")));
    EXPECT_FALSE(QFile::exists(config.path() + QStringLiteral("/QtProject.conf")));
}

}  // namespace
