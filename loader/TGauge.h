// A horizontal progress gauge: a black frame, a white bar filled from the
// left in ForeColor, and the percentage "n%" centred over it, drawn in the
// inverse of whatever lies beneath each glyph.
#pragma once

#include <QColor>
#include <QWidget>

class TGauge : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return min_value_; }
    int MaxValue() const { return max_value_; }
    int Progress() const { return progress_; }
    QColor ForeColor() const { return fore_color_; }

    // Refuses a maximum below MinValue; lowers Progress to a new maximum.
    void SetMaxValue(int value);
    // Clamps the value into [MinValue, MaxValue].
    void SetProgress(int value);
    void SetForeColor(const QColor &color);

    // 100 * (Progress - MinValue) / (MaxValue - MinValue), truncated; 0 for an empty range.
    int PercentDone() const;

signals:
    // Emitted whenever what the gauge shows changes, so it needs repainting.
    void ShownChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowChange();

    int min_value_ = 0;
    int max_value_ = 100;
    int progress_ = 0;
    QColor fore_color_ = Qt::black;
};
