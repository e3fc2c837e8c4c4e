// The values of a progress gauge (TGauge) and the percentage it shows,
// apart from any drawing: each toolkit's gauge keeps one and repaints when
// a setter says that what it shows changed.
#pragma once

class TGaugeModel {
public:
    int MinValue() const { return min_value_; }
    int MaxValue() const { return max_value_; }
    int Progress() const { return progress_; }

    // Each setter returns whether what the gauge shows changed.
    // A maximum below MinValue is refused; Progress is lowered to a new maximum.
    bool SetMaxValue(int value);
    // Clamps the value into [MinValue, MaxValue]; shown changed only when
    // the percentage did.
    bool SetProgress(int value);

    // 100 * (Progress - MinValue) / (MaxValue - MinValue), truncated; 0 for an empty range.
    int PercentDone() const;

private:
    int min_value_ = 0;
    int max_value_ = 100;
    int progress_ = 0;
};
