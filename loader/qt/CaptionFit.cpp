/*
 * Compares the space a caption needs with the space its control offers. CaptionSize measures the
 * text at device resolution and converts back to logical pixels; CaptionRoom picks a measurement
 * by the control's class, asking the style where the style decides the layout. MissingWidth
 * subtracts one width from the other. Room is taken from the control's current size, so an answer
 * holds only until it is resized.
 */
#include "CaptionFit.h"

#include "TGauge.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <cmath>

QSize CaptionSize(const QWidget *control, const QString &text)
{
    const qreal ratio = control->devicePixelRatioF();
    QFont device_font = control->font();
    const QFontInfo info(control->font());
    // The size in device pixels is turned into points, which the metrics turn back at the
    // control's own DPI. A 13 pixel font at ratio 1.5 and 96 DPI becomes 13 * 1.5 * 72 / 96 =
    // 14.625 points, that is 19.5 device pixels.
    device_font.setPointSizeF(info.pixelSize() * ratio * 72.0 / control->logicalDpiY());
    const QFontMetricsF metrics(device_font, control);
    // One device pixel more for antialiased glyph edges.
    return QSize(int(std::ceil((metrics.horizontalAdvance(text) + 1) / ratio)),
                 int(std::ceil(metrics.height() / ratio)));
}

static QSize ButtonRoom(const QAbstractButton *button, QStyle::SubElement contents)
{
    // The style works from the option, not the widget, so the option has to carry the button's
    // present text, icon and size.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.rect = button->rect();
    QRect room = button->style()->subElementRect(contents, &option, button);
    return room.size();
}

static QSize GroupBoxTitleRoom(const QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.rect = box->rect();
    const QRect frame = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    // A long title may give a label reaching past the frame, so only its left edge and height are
    // used. With the label starting at 8 and the frame's last pixel at 199, the room is 191.
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The label is laid out as wide as its text; its room ends at the frame's far edge.
    return QSize(frame.right() - label.left(), label.height());
}

static QSize LineEditRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, on either side of the text
    // Contents 100 wide without text margins leave 100 - 2 * 2 = 96 for the text.
    return QSize(contents.width() - margins.left() - margins.right() - 2 * kHorizontalMargin,
                 contents.height() - margins.top() - margins.bottom());
}

QSize CaptionRoom(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return ButtonRoom(box, QStyle::SE_CheckBoxContents);
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return ButtonRoom(button, QStyle::SE_PushButtonContents);
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return GroupBoxTitleRoom(group);
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return LineEditRoom(edit);
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        // The margin lies on both sides of the text, inside contentsRect(), which has already left
        // out the label's frame.
        const int margin = 2 * label->margin();
        return label->contentsRect().size() - QSize(margin, margin);
    }
    if (qobject_cast<const QStatusBar *>(control)) {
        constexpr int kMessageMargins = 6 + 12;  // left and right of QStatusBar's message
        return control->size() - QSize(kMessageMargins, 0);
    }
    if (qobject_cast<const TGauge *>(control))
        return control->size() - QSize(2, 2);  // inside the frame
    return control->size();
}

int MissingWidth(const QWidget *control, const QString &text)
{
    // A caption of 120 in a room of 100 lacks 20; one of 80 lacks 0, never a negative width that
    // would shrink the control.
    return std::max(0, CaptionSize(control, text).width() - CaptionRoom(control).width());
}
