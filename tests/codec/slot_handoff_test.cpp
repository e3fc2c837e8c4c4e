// How a multi-core Encode's workers hand segments from slot to slot, with
// the coding left out: a segment's slot is the one of the segment
// slot_count before it, and its worker may still be on it when the
// stitching thread has gone past that segment.
#include "slot_handoff_harness.h"

#include <gtest/gtest.h>

namespace {

// Two workers, four slots, six segments. The run of segment 0 is held
// while the other worker runs 1 to 3 and then waits for segment 4's slot,
// the one segment 0 is still on.
TEST(SlotHandOff, ASegmentWaitsForTheWorkerBeforeItInItsSlotToLeave)
{
    const uint32_t segments = 6;
    ASSERT_EQ(HarnessStart(2, segments, 0), 2u);
    HarnessWaitForEnds(3);
    HarnessWaitForSlotWait();
    HarnessRelease(1);
    EXPECT_FALSE(HarnessWaitForStartOrSlotWait(4))
        << "segment 4 began in the slot that segment 0's worker was still on";
    HarnessLetGo();
    HarnessRelease(segments);
    HarnessWaitForEnds(segments);
    uint32_t runs[HARNESS_MAX_SEGMENTS];
    EXPECT_FALSE(HarnessStop(runs)) << "two workers were on one slot at once";
    for (uint32_t k = 0; k < segments; k++)
        EXPECT_EQ(runs[k], 1u) << "segment " << k;
}

// A worker goes on with its segment until the stitching thread has passed
// it or the job stops.
TEST(SlotHandOff, AWorkerStopsOnceItsSegmentIsDoneWith)
{
    const struct {
        uint32_t segment, released;
        int stop;
        int wanted;
    } cases[] = {
        {3, 0, 0, 1},
        {3, 3, 0, 1},  // the stitching thread is in segment 3
        {3, 4, 0, 0},  // ... and has left it
        {3, 9, 0, 0},
        {3, 0, 1, 0},  // the job stops
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportWantsMore(c.segment, c.released, c.stop), c.wanted)
            << "segment " << c.segment << ", released " << c.released << ", stop " << c.stop;
}

}  // namespace
