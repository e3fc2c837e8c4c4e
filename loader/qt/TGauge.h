// A horizontal progress gauge: a black frame, a white bar filled from the
// left in ForeColor, and the percentage "n%" centred over it, drawn in the
// inverse of whatever lies beneath each glyph. Its values and percentage
// are a TGaugeModel's.
#pragma once

#include "GaugeModel.h"

#include <QColor>
#include <QWidget>

class TGauge : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return values_.MinValue(); }
    int MaxValue() const { return values_.MaxValue(); }
    int Progress() const { return values_.Progress(); }
    QColor ForeColor() const { return fore_color_; }

    // Refuses a maximum below MinValue; lowers Progress to a new maximum.
    void SetMaxValue(int value);
    // Clamps the value into [MinValue, MaxValue].
    void SetProgress(int value);
    void SetForeColor(const QColor &color);
    // Shows these values from now on.
    void ShowValues(const TGaugeModel &values);

    // 100 * (Progress - MinValue) / (MaxValue - MinValue), truncated; 0 for an empty range.
    int PercentDone() const { return values_.PercentDone(); }

signals:
    // Emitted whenever what the gauge shows changes, so it needs repainting.
    void ShownChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowChange();

    TGaugeModel values_;
    QColor fore_color_ = Qt::black;
};
