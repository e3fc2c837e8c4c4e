#include "GaugeModel.h"

#include <algorithm>
#include <cstdint>

bool TGaugeModel::SetMaxValue(int value)
{
    if (value < min_value_ || value == max_value_)
        return false;
    max_value_ = value;
    progress_ = std::min(progress_, max_value_);
    return true;
}

bool TGaugeModel::SetProgress(int value)
{
    const int clamped = std::clamp(value, min_value_, max_value_);
    if (clamped == progress_)
        return false;
    const int shown_before = PercentDone();
    progress_ = clamped;
    return PercentDone() != shown_before;
}

int TGaugeModel::PercentDone() const
{
    // 64 bits: Progress can reach 2^31 - 1, and 100 times that overflows an int.
    const int64_t range = int64_t(max_value_) - min_value_;
    if (range <= 0)
        return 0;
    return int(100 * (int64_t(progress_) - min_value_) / range);
}
