/* A worker's part for one segment: it starts warm_up bytes early with empty
 * trees, records its trees at each checkpoint of the segment and the codes
 * of a parse that begins at the segment's start. Whether they are the true
 * ones is decided by the stitching thread, which holds the true trees. */
#include "encode_job.h"

/* Bytes of warm-up between two looks at whether the job still wants it. */
#define WARM_UP_STEP (64u << 10)

static int warm_up(struct encode_job *job, struct segment_slot *slot)
{
    struct coder_context *c = &slot->worker;
    while (c->at < slot->start) {
        uint32_t to = slot->start - c->at > WARM_UP_STEP ? c->at + WARM_UP_STEP : slot->start;
        AdvanceContext(c, to, to == slot->start);
        if (to != slot->start && !ReportWork(job, slot, 0, 0))
            return 0;
    }
    return 1;
}

static uint32_t start_offset(const struct split_plan *plan, uint32_t segment_start)
{
    if (segment_start <= plan->warm_up || segment_start - plan->warm_up < MAX_MATCH - 1)
        return 0;
    return segment_start - plan->warm_up;
}

void RunSegment(struct encode_job *job, struct segment_slot *slot)
{
    const struct split_plan *plan = &job->plan;
    struct coder_context *c = &slot->worker;
    const uint32_t end = slot->end;
    const uint32_t checkpoint_count = CheckpointCount(plan, end - slot->start);

    ResetCodes(&slot->codes);
    StartContext(c, job->src, plan->src_len, start_offset(plan, slot->start));
    if (!warm_up(job, slot)) {
        ReportWork(job, slot, 0, 1);
        return;
    }
    CopyTrees(&slot->checkpoints[0], &c->trees);
    uint32_t checkpoints = 1;
    uint32_t next_checkpoint = slot->start + CheckpointOffset(plan, 1);
    if (!ReportWork(job, slot, checkpoints, 0)) {
        ReportWork(job, slot, checkpoints, 1);
        return;
    }

    for (uint32_t at = slot->start; at < end;) {
        int32_t position;
        uint32_t length = ContextCode(c, &position);
        if (length == 1)
            RecordLiteral(&slot->codes, job->src[at]);
        else
            RecordMatch(&slot->codes, position, length);
        if (slot->codes.count % REPORT_CODES == 0 &&
            !ReportWork(job, slot, checkpoints, 0))
            break;

        /* The trees are kept up to the segment's end, where the next
         * segment's worker is checked against them. */
        uint32_t to = end - at > length ? at + length : end;
        while (checkpoints < checkpoint_count && next_checkpoint <= to) {
            AdvanceContext(c, next_checkpoint, next_checkpoint == to);
            CopyTrees(&slot->checkpoints[checkpoints++], &c->trees);
            next_checkpoint = slot->start + CheckpointOffset(plan, checkpoints);
        }
        AdvanceContext(c, to, 1);
        at += length;
    }
    FlushCodes(&slot->codes);
    ReportWork(job, slot, checkpoints, 1);
}
