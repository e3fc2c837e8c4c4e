/*
 * Paints a percentage bar from the values and colour it holds. The setters change that state and
 * go through ShowChange, which schedules a repaint and tells listeners; paintEvent then reads the
 * state afresh.
 */
#include "TGauge.h"

#include <QPainter>

TGauge::TGauge(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetMaxValue(int value)
{
    if (values_.SetMaxValue(value))
        ShowChange();
}

void TGauge::SetProgress(int value)
{
    if (values_.SetProgress(value))
        ShowChange();
}

void TGauge::SetForeColor(const QColor &color)
{
    if (color == fore_color_)
        return;
    fore_color_ = color;
    ShowChange();
}

void TGauge::ShowValues(const TGaugeModel &values)
{
    // Unlike the other setters this one does not compare, so it signals even for equal values.
    values_ = values;
    ShowChange();
}

void TGauge::ShowChange()
{
    update();
    emit ShownChanged();
}

static QColor Inverse(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    const QRect bar = frame.adjusted(1, 1, -1, -1);
    // Rounded down: a bar 198 wide at 33% gets 65 filled pixels, and the empty part takes the
    // other 133, leaving no gap.
    const int filled_width = bar.width() * PercentDone() / 100;
    const QRect filled(bar.left(), bar.top(), filled_width, bar.height());
    const QRect empty(bar.left() + filled_width, bar.top(), bar.width() - filled_width, bar.height());

    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle given, hence one
    // less each way.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.fillRect(filled, fore_color_);
    painter.fillRect(empty, Qt::white);

    // The text is drawn twice, each time clipped to one part of the bar, in
    // the inverse of that part's colour, so it reads over both.
    const QString text = QString::asprintf("%d%%", PercentDone());
    painter.setClipRect(filled);
    painter.setPen(Inverse(fore_color_));
    painter.drawText(bar, Qt::AlignCenter, text);
    painter.setClipRect(empty);
    painter.setPen(Inverse(Qt::white));
    painter.drawText(bar, Qt::AlignCenter, text);
}
