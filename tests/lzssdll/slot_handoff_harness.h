/* A multi-core Encode's workers on their own, without the stitching
 * thread, for the tests of how segments are handed from slot to slot
 * (slot_handoff_harness.c). */
#ifndef SLOT_HANDOFF_HARNESS_H
#define SLOT_HANDOFF_HARNESS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HARNESS_MAX_SEGMENTS 16

/* Starts `threads` workers on `segments` segments of 1000 bytes; the
 * worker of segment `held` stops in its first step over the trees until
 * HarnessLetGo. Returns the workers started. */
uint32_t HarnessStart(uint32_t threads, uint32_t segments, uint32_t held);
/* Waits until a worker has waited for a free slot since the last release. */
void HarnessWaitForSlotWait(void);
/* As the stitching thread does: the segments below `released` are done with. */
void HarnessRelease(uint32_t released);
/* Waits until segment k's worker has begun or a worker has waited for a
 * free slot since the last release; returns whether segment k's has begun. */
int HarnessWaitForStartOrSlotWait(uint32_t k);
/* Waits until segment k's worker has begun. */
void HarnessWaitForStart(uint32_t k);
void HarnessLetGo(void);
/* Stops the workers and ends the job; runs[k] is how many times segment
 * k's worker began. */
void HarnessStop(uint32_t runs[HARNESS_MAX_SEGMENTS]);

#ifdef __cplusplus
}
#endif

#endif
