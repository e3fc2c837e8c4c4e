/* A worker's part for one segment: it starts warm_up bytes early with empty
 * trees, records its trees at each checkpoint of the segment and the codes
 * of a parse that begins at the segment's start, and codes on into the next
 * segment until its trees equal the next worker's. Whether they are the
 * true ones is decided by the stitching thread, which holds the true trees. */
#include "split/encode_job.h"

/* Bytes of warm-up between two looks at whether the job still wants it. */
#define WARM_UP_STEP (64u << 10)

/* Coding on past the point where the next worker's trees were found equal
 * to this one's lets the two parses meet; they mostly do within a few dozen
 * bytes. */
#define HANDOVER_MARGIN (4u << 10)

struct segment_run {
    struct encode_job *job;
    struct segment_slot *slot;
    struct segment_codes codes; /* the slot's, with counts of this run's own */
    uint32_t checkpoints;       /* recorded so far */
    uint32_t handover_at;       /* as published in the slot */
};

static int report(struct segment_run *run, int finished)
{
    return ReportWork(run->job, run->slot, run->codes.count, run->checkpoints, run->handover_at,
                      finished);
}

static int warm_up(struct segment_run *run)
{
    struct coder_context *c = &run->slot->worker;
    const uint32_t start = run->slot->start;
    while (c->at < start) {
        uint32_t to = start - c->at > WARM_UP_STEP ? c->at + WARM_UP_STEP : start;
        run->job->steps->advance(c, to, to == start);
        if (to != start && !report(run, 0))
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

/* The overrun: how far into the next segment a worker codes on, and where
 * it compares its trees with the next worker's checkpoints. */
struct overrun {
    uint32_t start;       /* the next segment's */
    uint32_t checkpoints; /* of the next segment that lie in reach */
    uint32_t next;        /* the next of them to compare */
};

/* Sets up the overrun and returns the offset below which the worker's
 * codes start: the segment's end when there is no next segment. */
static uint32_t plan_overrun(const struct segment_run *run, struct overrun *o)
{
    const struct split_plan *plan = &run->job->plan;
    const uint32_t k = run->slot->segment, end = run->slot->end;
    o->start = end;
    o->checkpoints = 0;
    o->next = 0;
    if (k + 1 >= plan->segment_count || plan->overrun == 0)
        return end;
    o->checkpoints = CheckpointCount(plan, SegmentStart(plan, k + 2) - end);
    return OverrunEnd(plan, k);
}

/* Codes from the segment's start to its end and on through the overrun,
 * where the codes are the true ones as well once this worker's trees are.
 * Without an overrun the trees are kept up to the segment's end exactly,
 * where the next segment's worker is checked against them; with one they
 * end where the last code ends. */
static void code_segment(struct segment_run *run)
{
    const struct split_plan *plan = &run->job->plan;
    const uint8_t *src = run->job->src;
    struct segment_slot *slot = run->slot;
    struct coder_context *c = &slot->worker;
    const uint32_t end = slot->end;
    const uint32_t checkpoint_count = CheckpointCount(plan, end - slot->start);
    uint32_t next_checkpoint = slot->start + CheckpointOffset(plan, run->checkpoints);
    void (*const advance)(struct coder_context *, uint32_t, int) = run->job->steps->advance;
    struct overrun o;
    uint32_t limit = plan_overrun(run, &o);
    const uint32_t trees_end = limit > end ? UINT32_MAX : end;

    for (uint32_t at = slot->start; at < limit;) {
        int32_t position;
        uint32_t length = ContextCode(c, &position);
        if (length == 1)
            RecordLiteral(&run->codes, at, src[at]);
        else
            RecordMatch(&run->codes, at, position, length);
        if (run->codes.count % REPORT_CODES == 0 && !report(run, 0))
            return;

        uint32_t to = trees_end - at > length ? at + length : trees_end;
        while (run->checkpoints < checkpoint_count && next_checkpoint <= to) {
            advance(c, next_checkpoint, next_checkpoint == to);
            CopyTrees(&slot->checkpoints[run->checkpoints++], &c->trees);
            next_checkpoint = slot->start + CheckpointOffset(plan, run->checkpoints);
        }
        while (run->handover_at == NO_HANDOVER && o.next < o.checkpoints &&
               o.start + CheckpointOffset(plan, o.next) <= to &&
               o.start + CheckpointOffset(plan, o.next) < limit) {
            uint32_t checkpoint = o.start + CheckpointOffset(plan, o.next);
            advance(c, checkpoint, checkpoint == to);
            /* What is recorded goes out before the wait, for the worker
             * before, which may be waiting on this one's checkpoints. */
            if (!report(run, 0))
                return;
            if (MatchesNextCheckpoint(run->job, slot->segment, o.next, &c->trees)) {
                run->handover_at = checkpoint;
                if (limit - checkpoint > HANDOVER_MARGIN)
                    limit = checkpoint + HANDOVER_MARGIN;
            }
            o.next++;
        }
        advance(c, to, 1);
        at += length;
    }
}

void RunSegment(struct encode_job *job, struct segment_slot *slot)
{
    struct segment_run run = { job, slot, slot->codes, 0, NO_HANDOVER };
    ResetCodes(&run.codes);
    job->steps->start(&slot->worker, job->src, job->plan.src_len, start_offset(&job->plan, slot->start));
    if (warm_up(&run)) {
        CopyTrees(&slot->checkpoints[0], &slot->worker.trees);
        run.checkpoints = 1;
        if (report(&run, 0))
            code_segment(&run);
    }
    FlushCodes(&run.codes);
    report(&run, 1);
}
