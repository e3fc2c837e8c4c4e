// How a multi-core Encode's workers hand segments from slot to slot: a
// segment's slot is the one of the segment slot_count before it, whose
// worker may still be coding it when the stitching thread has gone past.
#include "slot_handoff_harness.h"

#include <gtest/gtest.h>

namespace {

// Two workers, four slots, six segments. Segment 0's worker is held in
// its first step while the other worker codes 1 to 3 and then waits for
// segment 4's slot, the one segment 0's worker is still on.
TEST(SlotHandOff, ASegmentWaitsForTheWorkerBeforeItInItsSlotToLeave)
{
    const uint32_t segments = 6;
    ASSERT_EQ(HarnessStart(2, segments, 0), 2u);
    HarnessWaitForSlotWait();
    HarnessRelease(1);
    EXPECT_FALSE(HarnessWaitForStartOrSlotWait(4))
        << "segment 4's worker began on the slot that segment 0's worker was still coding in";
    HarnessLetGo();
    HarnessRelease(segments);
    HarnessWaitForStart(4);
    HarnessWaitForStart(5);
    uint32_t runs[HARNESS_MAX_SEGMENTS];
    HarnessStop(runs);
    for (uint32_t k = 0; k < segments; k++)
        EXPECT_EQ(runs[k], 1u) << "segment " << k;
}

}  // namespace
