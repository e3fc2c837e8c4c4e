// Every caption and text of the main window shows whole, in the fonts the
// desktop has, at the scale the test runs at (ctest runs it at 96, 120,
// 144 and 192 dpi, scaled by Qt and by the window itself), and the
// controls, widened for them, still keep their places apart and inside the
// window.
#include "CaptionFit.h"
#include "TGauge.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

namespace {

using Captions = WindowTest;

TEST_F(Captions, EveryTextFitsItsControl)
{
    TMForm &w = main_window;
    const std::vector<std::pair<QWidget *, std::vector<QString>>> cases = {
        {w.BtnDoEncode, {"Do Encode"}},
        {w.BtnDoDecode, {"Do Decode"}},
        {w.LogCheckBox, {"View log. messages."}},
        {w.MergeCheckBox, {"Merge as one file."}},
        {w.EditMergeFileName, {"NO FILE"}},
        {w.GroupBox, {"State"}},
        {w.StateText, {"- Welcome -", "FILE OPEN..", "ENCODING..", "DECODING..", "FILE WRITING..",
                       "FILE WRITING (MERGE) ..", "_ DONE _"}},
        {w.Gauge1, {"0%", "100%"}},
        {w.Gauge2, {"0%", "100%"}},
        {w.StatusBar, {"= READY =", "recommanded DLL version = 1.3.5", "Error: Can not load LZSS.DLL file. "}},
    };
    for (const auto &[control, texts] : cases) {
        for (const QString &text : texts) {
            SCOPED_TRACE(control->metaObject()->className() + (": " + text).toStdString());
            const QSize needed = CaptionSize(control, text);
            const QSize room = CaptionRoom(control);
            EXPECT_LE(needed.width(), room.width()) << "cut at the end";
            EXPECT_LE(needed.height(), room.height()) << "cut at the bottom";
        }
    }
}

TEST_F(Captions, ControlsStayApartAndInsideTheWindow)
{
    TMForm &w = main_window;
    const std::vector<QWidget *> window_controls = {w.FileListBox, w.BtnDoEncode, w.LogCheckBox, w.BtnDoDecode,
                                                    w.MergeCheckBox, w.EditMergeFileName, w.GroupBox, w.StatusBar};
    for (size_t i = 0; i < window_controls.size(); i++) {
        const QRect rect = window_controls[i]->geometry();
        EXPECT_TRUE(w.rect().contains(rect)) << window_controls[i]->metaObject()->className();
        for (size_t j = i + 1; j < window_controls.size(); j++)
            EXPECT_FALSE(rect.intersects(window_controls[j]->geometry()))
                << window_controls[i]->metaObject()->className() << " and "
                << window_controls[j]->metaObject()->className();
    }
    // In the state box, each control may share one pixel row of the 96 dpi
    // layout with the next.
    const int shared_rows = int(std::ceil(w.logicalDpiY() / 96.0));
    const std::vector<QWidget *> state_box = {w.StateText, w.Gauge1, w.Gauge2};
    for (size_t i = 0; i < state_box.size(); i++) {
        EXPECT_TRUE(w.GroupBox->rect().contains(state_box[i]->geometry())) << state_box[i]->metaObject()->className();
        if (i + 1 < state_box.size()) {
            EXPECT_LE(state_box[i]->geometry().bottom() + 1 - state_box[i + 1]->geometry().top(), shared_rows);
        }
    }
    // The rows and columns of the layout are kept.
    EXPECT_EQ(w.BtnDoEncode->x(), w.MergeCheckBox->x());
    EXPECT_EQ(w.BtnDoDecode->x(), w.LogCheckBox->x());
    EXPECT_EQ(w.BtnDoEncode->y(), w.BtnDoDecode->y());
    EXPECT_EQ(w.BtnDoEncode->y(), w.GroupBox->y());
    EXPECT_EQ(w.MergeCheckBox->y(), w.LogCheckBox->y());
    EXPECT_EQ(w.FileListBox->geometry().right(), w.GroupBox->geometry().right());
    EXPECT_EQ(w.EditMergeFileName->geometry().right(), w.LogCheckBox->geometry().right());
    EXPECT_EQ(w.StatusBar->width(), w.width());
}

}  // namespace
