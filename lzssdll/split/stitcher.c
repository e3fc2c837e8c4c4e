#include "split/stitcher.h"

#include "split/group_copy.h"

/* Segments in a row whose workers' trees never matched, after which the
 * data is taken not to let trees converge and the rest is coded here. */
#define UNPROVEN_LIMIT 3

static uint32_t segment_end(const struct stitcher *s, uint32_t k)
{
    return SegmentStart(&s->job->plan, k + 1);
}

static void stop_speculating(struct stitcher *s)
{
    s->speculating = 0;
    StopJob(s->job);
}

/* The truth has left segment k: its slot may take a later segment. */
static void release_segment(struct stitcher *s, uint32_t k)
{
    if (s->speculating && k > 0) {
        if (s->verdicts[k].proven)
            s->unproven_in_a_row = 0;
        else if (++s->unproven_in_a_row >= UNPROVEN_LIMIT)
            stop_speculating(s);
    }
    struct encode_job *job = s->job;
    Lock(&job->lock);
    job->released = k + 1;
    BroadcastSignal(&job->slot_free);
    Unlock(&job->lock);
}

/* Waits until the worker of segment k has published its checkpoint j;
 * returns 0 when it finished without (it was told to stop). */
static int wait_checkpoint(struct stitcher *s, uint32_t k, uint32_t j)
{
    struct encode_job *job = s->job;
    struct segment_slot *slot = SlotOf(job, k);
    Lock(&job->lock);
    while (slot->segment != k || (slot->checkpoints_ready <= j && !slot->finished))
        WaitSignal(&job->work_reported, &job->lock);
    int ready = slot->checkpoints_ready > j;
    Unlock(&job->lock);
    return ready;
}

/* What the worker of a segment has published. */
struct published {
    uint32_t codes;
    uint32_t handover_at;
    int finished;
};

/* Waits until the worker of segment k has published more than `have`
 * codes or finished. */
static struct published wait_codes(struct stitcher *s, uint32_t k, uint32_t have)
{
    struct encode_job *job = s->job;
    struct segment_slot *slot = SlotOf(job, k);
    Lock(&job->lock);
    while (slot->segment != k || (slot->codes_ready <= have && !slot->finished))
        WaitSignal(&job->work_reported, &job->lock);
    struct published p = { slot->codes_ready, slot->handover_at, slot->finished };
    Unlock(&job->lock);
    return p;
}

/* Compares the truth with its segment's worker when it stands on the
 * segment's next checkpoint. */
static void check_truth(struct stitcher *s)
{
    while (s->truth.at >= segment_end(s, s->truth_segment) &&
           s->truth_segment + 1 < s->job->plan.segment_count)
        release_segment(s, s->truth_segment++);

    uint32_t k = s->truth_segment;
    struct segment_verdict *v = &s->verdicts[k];
    if (!s->speculating || v->proven)
        return;
    uint32_t start = SegmentStart(&s->job->plan, k);
    uint32_t count = CheckpointCount(&s->job->plan, segment_end(s, k) - start);
    /* The truth comes from a worker's overrun past the first checkpoints. */
    while (v->next_checkpoint < count &&
           start + CheckpointOffset(&s->job->plan, v->next_checkpoint) < s->truth.at)
        v->next_checkpoint++;
    if (v->next_checkpoint >= count ||
        s->truth.at != start + CheckpointOffset(&s->job->plan, v->next_checkpoint))
        return;
    uint32_t j = v->next_checkpoint++;
    if (wait_checkpoint(s, k, j) &&
        CompareTrees(&s->truth.trees, &SlotOf(s->job, k)->checkpoints[j]) == 0) {
        v->proven = 1;
        v->proven_at = s->truth.at;
    }
}

/* Where the truth next has to stop on its way: a checkpoint still to be
 * compared, or else the end of its segment. */
static uint32_t next_stop(const struct stitcher *s)
{
    uint32_t k = s->truth_segment;
    const struct segment_verdict *v = &s->verdicts[k];
    uint32_t start = SegmentStart(&s->job->plan, k);
    if (s->speculating && !v->proven &&
        v->next_checkpoint < CheckpointCount(&s->job->plan, segment_end(s, k) - start))
        return start + CheckpointOffset(&s->job->plan, v->next_checkpoint);
    return segment_end(s, k);
}

static void advance_truth(struct stitcher *s, uint32_t to)
{
    for (;;) {
        check_truth(s);
        if (s->truth.at == to)
            return;
        uint32_t stop = next_stop(s);
        if (stop > to || stop <= s->truth.at)
            stop = to;
        s->job->steps->advance(&s->truth, stop, stop == to);
    }
}

static void report_progress(struct stitcher *s)
{
    uint32_t taken = TakenAt(s->code_at, s->src_len);
    if (taken > s->printcount) {
        proc_queue = (int32_t)taken;
        NotifyProgress();
        s->printcount += PROGRESS_STEP;
    }
}

/* The furthest input offset the codes may reach before the next progress
 * notification is due. */
static uint32_t quiet_until(const struct stitcher *s)
{
    return s->printcount > MAX_MATCH ? s->printcount - MAX_MATCH : 0;
}

static int put_code(struct stitcher *s, const struct code *code)
{
    if (code->literal)
        return PutLiteral(&s->out, code->bytes[0]);
    int32_t position = code->bytes[0] | (code->bytes[1] & 0xF0) << 4;
    return PutMatch(&s->out, position, (int32_t)code->length);
}

/* Whether the worker of segment k has a code that starts at input offset
 * at; moves the cursor over its codes up to there. */
static int has_code_at(struct stitcher *s, uint32_t k, struct code_cursor *cursor, uint32_t at)
{
    const struct segment_codes *codes = &SlotOf(s->job, k)->codes;
    while (cursor->at < at) {
        struct published p = wait_codes(s, k, cursor->index);
        if (cursor->index == p.codes)
            return 0;
        struct code code;
        while (cursor->index < p.codes && cursor->at < at)
            ReadCode(codes, cursor, &code);
    }
    return cursor->at == at;
}

/* Whether a code of the worker of code_at's segment starts at code_at,
 * past the point where its trees were proven; the cursor then points at
 * it. */
static int worker_code_here(struct stitcher *s)
{
    while (s->code_at >= segment_end(s, s->code_segment)) {
        s->code_segment++;
        s->cursor = (struct code_cursor){ 0, 0, SegmentStart(&s->job->plan, s->code_segment) };
    }
    const struct segment_verdict *v = &s->verdicts[s->code_segment];
    if (!s->speculating || !v->proven || s->code_at <= v->proven_at)
        return 0;
    return has_code_at(s, s->code_segment, &s->cursor, s->code_at);
}

/* The worker of segment k has proven the next worker's trees equal to its
 * own, which are the true ones, after the string at `at`. */
static void note_handover(struct stitcher *s, uint32_t k, uint32_t at)
{
    struct segment_verdict *v = &s->verdicts[k + 1];
    if (!v->proven) {
        v->proven = 1;
        v->proven_at = at;
    }
}

/* The codes go on with the next segment's worker at its code under the
 * cursor: the segments before it are done with. */
static void hand_over(struct stitcher *s, const struct code_cursor *next)
{
    while (s->truth_segment <= s->code_segment)
        release_segment(s, s->truth_segment++);
    s->code_segment++;
    s->cursor = *next;
}

/* Writes the worker's codes from the cursor on: either to their end, where
 * the truth then stands where the worker's trees do (returns 1), or, within
 * its overrun, up to a code of the next segment's worker once that one's
 * trees are proven (returns 2; the cursor then points at that code). */
static int adopt_rest_of_segment(struct stitcher *s)
{
    uint32_t k = s->code_segment;
    struct segment_slot *slot = SlotOf(s->job, k);
    struct code_cursor next = { 0, 0, segment_end(s, k) };
    for (;;) {
        struct published p = wait_codes(s, k, s->cursor.index);
        if (p.handover_at != NO_HANDOVER)
            note_handover(s, k, p.handover_at);
        while (s->cursor.index < p.codes) {
            if (p.handover_at != NO_HANDOVER && s->code_at > p.handover_at &&
                has_code_at(s, k + 1, &next, s->code_at)) {
                hand_over(s, &next);
                return 2;
            }
            uint32_t until = quiet_until(s);
            if (until > p.handover_at)
                until = p.handover_at;
            CopyWholeGroups(&s->out, &slot->codes, &s->cursor, p.codes, until);
            s->code_at = s->cursor.at;
            if (s->cursor.index == p.codes)
                break;
            struct code code;
            ReadCode(&slot->codes, &s->cursor, &code);
            if (!put_code(s, &code))
                return 0;
            s->code_at = s->cursor.at;
            report_progress(s);
        }
        if (p.finished)
            break;
    }
    CopyContext(&s->truth, &slot->worker);
    return 1;
}

int StitchStream(struct stitcher *s)
{
    while (s->code_at < s->src_len) {
        advance_truth(s, s->code_at);
        if (worker_code_here(s)) {
            int adopted;
            while ((adopted = adopt_rest_of_segment(s)) == 2)
                ;
            if (!adopted)
                return 0;
            continue;
        }
        int32_t position;
        uint32_t length = ContextCode(&s->truth, &position);
        int fits = length == 1 ? PutLiteral(&s->out, s->src[s->code_at])
                               : PutMatch(&s->out, position, (int32_t)length);
        if (!fits)
            return 0;
        s->code_at += length;
        report_progress(s);
    }
    return 1;
}
