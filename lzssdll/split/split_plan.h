/* How one input is cut for coding on several cores: the segments, how far
 * before its segment a worker starts, and where it records its trees.
 * Internal to the library. */
#ifndef LZSS_SPLIT_PLAN_H
#define LZSS_SPLIT_PLAN_H

#include <stdint.h>

/* Below this every input is coded on one core: the bytes that earlier calls
 * left in the ring take part in coding inputs shorter than that. */
#define SHORTEST_SPLIT_INPUT 35

struct split_plan {
    uint32_t src_len;
    uint32_t threads; /* workers, never more than segments */
    uint32_t segment_count;
    /* A worker starts this many bytes before its segment with empty trees. */
    uint32_t warm_up;
    /* ... and codes on up to this many bytes into the next segment, until
     * it has proven the next worker's trees equal to its own. */
    uint32_t overrun;
    /* Checkpoints lie at these offsets into a segment: 0, step, 2 step,
     * 3 step and so on, then at doubling distances (split_plan.c). */
    uint32_t checkpoint_step;
};

/* Plans an input of src_len bytes for the threads this process may use.
 * Returns 0 when the input is to be coded on one core. */
int PlanSplit(struct split_plan *plan, uint32_t src_len);

/* Input offset where segment k begins; segment segment_count begins at the
 * input's end. */
static inline uint32_t SegmentStart(const struct split_plan *plan, uint32_t k)
{
    return (uint32_t)((uint64_t)plan->src_len * k / plan->segment_count);
}

/* Where the worker of segment k stops coding on into the next segment:
 * overrun bytes into it, never past its end; the segment's own end when it
 * is the last or the plan has no overrun. */
static inline uint32_t OverrunEnd(const struct split_plan *plan, uint32_t k)
{
    uint32_t end = SegmentStart(plan, k + 1);
    if (k + 1 >= plan->segment_count)
        return end;
    uint32_t next_end = SegmentStart(plan, k + 2);
    return next_end - end > plan->overrun ? end + plan->overrun : next_end;
}

/* Checkpoints in a segment of the given length, and the offset of the j-th. */
uint32_t CheckpointCount(const struct split_plan *plan, uint32_t segment_length);
uint32_t CheckpointOffset(const struct split_plan *plan, uint32_t j);

#endif
