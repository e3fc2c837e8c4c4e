// The gauge: its percentage, clamping, repaints only on a new percentage,
// and the picture of frame, fill and background.
#include "TGauge.h"

#include <QImage>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The last field is the progress after clamping, which differs from the one set when that lies
// outside the range.
struct PercentCase {
    int max_value;
    int progress;
    int shown_percent;
    int progress_after;
};

class GaugePercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(GaugePercent, ShowsTruncatedClampedShare)
{
    const PercentCase c = GetParam();
    TGauge gauge;
    // The maximum goes first, because progress is clamped to the range in force: against the
    // default of 100, a progress of INT_MAX would be cut to 100.
    gauge.SetMaxValue(c.max_value);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.PercentDone(), c.shown_percent);
    EXPECT_EQ(gauge.Progress(), c.progress_after);
}

// The INT_MAX rows guard the arithmetic: progress times 100 doesn't fit a 32-bit int, and one step
// below the maximum must still show 99, not 100.
INSTANTIATE_TEST_SUITE_P(Cases, GaugePercent,
                         ::testing::Values(PercentCase{0, 0, 0, 0},        // empty range
                                           PercentCase{0, 5, 0, 0},        // clamped into an empty range
                                           PercentCase{2, 1, 50, 1},
                                           PercentCase{3, 2, 66, 2},       // truncated, not 67
                                           PercentCase{100, 250, 100, 100},  // above the maximum
                                           PercentCase{100, -7, 0, 0},     // below the minimum
                                           PercentCase{INT_MAX, INT_MAX - 1, 99, INT_MAX - 1},
                                           PercentCase{INT_MAX, INT_MAX, 100, INT_MAX}));

TEST(Gauge, StartsAtZeroOfHundred)
{
    TGauge gauge;
    EXPECT_EQ(gauge.MinValue(), 0);
    EXPECT_EQ(gauge.MaxValue(), 100);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(gauge.PercentDone(), 0);
}

TEST(Gauge, MaximumBelowProgressLowersProgressAndBelowMinimumIsRefused)
{
    TGauge gauge;
    gauge.SetMaxValue(1000);
    gauge.SetProgress(800);
    gauge.SetMaxValue(500);
    EXPECT_EQ(gauge.Progress(), 500);
    EXPECT_EQ(gauge.PercentDone(), 100);

    // A maximum below the minimum of 0 is ignored, not clamped, so the old 500 stays.
    gauge.SetMaxValue(-1);
    EXPECT_EQ(gauge.MaxValue(), 500);
}

TEST(Gauge, SignalsAChangeOnlyForANewPercentage)
{
    TGauge gauge;
    gauge.SetMaxValue(1'000'000);
    int changes = 0;
    QObject::connect(&gauge, &TGauge::ShownChanged, [&] { changes++; });
    // Steps of 7 end at 999,999, which is still 99%, so the loop gives 99 changes, for 1 to 99.
    // The call after it adds the one for 100%.
    for (int progress = 0; progress <= 1'000'000; progress += 7)
        gauge.SetProgress(progress);
    gauge.SetProgress(1'000'000);
    EXPECT_EQ(changes, 100);

    changes = 0;
    // Progress stays at 1,000,000, so the share falls from 100% to 50% in a single change.
    gauge.SetMaxValue(2'000'000);
    EXPECT_EQ(changes, 1);
}

TEST(Gauge, DrawsFrameFillAndBackground)
{
    TGauge gauge;
    gauge.resize(121, 17);
    gauge.SetForeColor(QColor(0, 0, 128));
    gauge.SetMaxValue(4);
    gauge.SetProgress(1);  // 25%: the text sits in the white part
    const QImage image = gauge.grab().toImage();

    EXPECT_EQ(image.pixelColor(0, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(120, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(60, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 8), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(115, 8), QColor(Qt::white));

    // Text over the white part is drawn dark; none of it is in the fill colour.
    bool dark_text = false;
    // The fill ends near x = 30, left of this region. That matters because the fill colour has a
    // lightness of about 64 and would itself pass as dark text.
    for (int x = 40; x < 80; x++)
        for (int y = 2; y < 15; y++)
            if (image.pixelColor(x, y).lightness() < 100)
                dark_text = true;
    EXPECT_TRUE(dark_text);
}

TEST(Gauge, TextOverTheFillIsDrawnInItsInverse)
{
    TGauge gauge;
    gauge.resize(121, 17);
    gauge.SetForeColor(QColor(0, 0, 128));
    gauge.SetProgress(100);
    const QImage image = gauge.grab().toImage();
    // The fill is dark everywhere at 100%, so a light pixel in the middle must belong to the text;
    // the inverse of (0, 0, 128) is (255, 255, 127), with a lightness of 191.
    bool light_text = false;
    for (int x = 40; x < 80; x++)
        for (int y = 2; y < 15; y++)
            if (image.pixelColor(x, y).lightness() > 150)
                light_text = true;
    EXPECT_TRUE(light_text);
}

}  // namespace
