/* A multi-core Encode's workers and slots with no coding in them, for the
 * tests of how segments are handed from slot to slot
 * (slot_handoff_harness.c). */
#ifndef SLOT_HANDOFF_HARNESS_H
#define SLOT_HANDOFF_HARNESS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HARNESS_MAX_SEGMENTS 16

/* Starts `threads` workers on `segments` segments; the run of segment
 * `held` does not end before HarnessLetGo. Returns the workers started. */
uint32_t HarnessStart(uint32_t threads, uint32_t segments, uint32_t held);
/* Waits until `runs` runs of segments have ended. */
void HarnessWaitForEnds(uint32_t runs);
/* Waits until a worker has waited for a free slot since the last release. */
void HarnessWaitForSlotWait(void);
/* As the stitching thread does: the segments below `released` are done with. */
void HarnessRelease(uint32_t released);
/* Waits until segment k's run has begun or a worker has waited for a free
 * slot since the last release; returns whether the run has begun. */
int HarnessWaitForStartOrSlotWait(uint32_t k);
void HarnessLetGo(void);
/* Stops the workers and ends the job; returns whether two runs were ever on
 * one slot at once, with the runs of each segment in runs[]. */
int HarnessStop(uint32_t runs[HARNESS_MAX_SEGMENTS]);

/* What ReportWork tells the worker of `segment`, once the segments below
 * `released` are done with and the job is to stop or not. */
int ReportWantsMore(uint32_t segment, uint32_t released, int stop);

#ifdef __cplusplus
}
#endif

#endif
