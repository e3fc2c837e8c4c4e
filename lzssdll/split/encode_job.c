/* The workers of a multi-core Encode: threads that take the segments in
 * order, each into a free slot, and report to the stitching thread. */
#include "split/encode_job.h"

#include "encode/cpu_dispatch.h"

#include <stdlib.h>

static uint32_t longest_segment(const struct split_plan *plan)
{
    uint32_t longest = 0;
    for (uint32_t k = 0; k < plan->segment_count; k++) {
        uint32_t length = SegmentStart(plan, k + 1) - SegmentStart(plan, k);
        if (length > longest)
            longest = length;
    }
    return longest;
}

static int allocate_slot(struct segment_slot *slot, uint32_t max_length, uint32_t checkpoints)
{
    slot->segment = NO_SEGMENT;
    slot->checkpoints = malloc(sizeof *slot->checkpoints * checkpoints);
    return AllocateCodes(&slot->codes, max_length) && slot->checkpoints != NULL;
}

static void free_slot(struct segment_slot *slot)
{
    FreeCodes(&slot->codes);
    free(slot->checkpoints);
}

/* The slots start on a cache line. Not every C library has aligned_alloc,
 * so one line more is taken and the slots begin at the first line boundary
 * within it. */
static struct segment_slot *allocate_slots(struct encode_job *job)
{
    job->slot_memory = calloc(1, job->slot_count * sizeof *job->slots + CACHE_LINE - 1);
    if (job->slot_memory == NULL)
        return NULL;
    uintptr_t at = ((uintptr_t)job->slot_memory + CACHE_LINE - 1) & ~(uintptr_t)(CACHE_LINE - 1);
    return (struct segment_slot *)at;
}

struct encode_job *CreateJob(const uint8_t *src, const struct split_plan *plan)
{
    const uint32_t thread_count = plan->threads;
    struct encode_job *job = calloc(1, sizeof *job);
    if (job == NULL)
        return NULL;
    InitLock(&job->lock);
    InitSignal(&job->slot_free);
    InitSignal(&job->work_reported);
    job->src = src;
    job->plan = *plan;
    job->steps = ChooseContextSteps();
    job->thread_count = thread_count;
    /* Two slots more than workers: segments take unequal times, and a
     * worker that is done early goes on with a later segment while the ones
     * before are still being coded and written out. More slots did not
     * make it faster, only hold more memory. */
    job->slot_count = thread_count + 2 < plan->segment_count ? thread_count + 2 : plan->segment_count;
    job->slots = allocate_slots(job);
    job->threads = calloc(thread_count, sizeof *job->threads);
    if (job->slots == NULL || job->threads == NULL) {
        FreeJob(job);
        return NULL;
    }
    uint32_t max_length = longest_segment(plan);
    uint32_t checkpoints = CheckpointCount(plan, max_length);
    for (uint32_t i = 0; i < job->slot_count; i++)
        if (!allocate_slot(&job->slots[i], max_length + plan->overrun, checkpoints)) {
            FreeJob(job);
            return NULL;
        }
    return job;
}

void FreeJob(struct encode_job *job)
{
    if (job->slots != NULL)
        for (uint32_t i = 0; i < job->slot_count; i++)
            free_slot(&job->slots[i]);
    DestroyLock(&job->lock);
    DestroySignal(&job->slot_free);
    DestroySignal(&job->work_reported);
    free(job->slot_memory);
    free(job->threads);
    free(job);
}

int ReportWork(struct encode_job *job, struct segment_slot *slot, uint32_t codes,
               uint32_t checkpoints, uint32_t handover_at, int finished)
{
    Lock(&job->lock);
    slot->codes_ready = finished ? codes : codes & ~7u;
    slot->checkpoints_ready = checkpoints;
    slot->handover_at = handover_at;
    slot->finished = finished;
    /* The stitching thread is done with a released segment. */
    int stop = job->stop || job->released > slot->segment;
    BroadcastSignal(&job->work_reported);
    if (finished)
        BroadcastSignal(&job->slot_free);
    Unlock(&job->lock);
    return !stop;
}

/* The comparison runs under the lock: the next slot's checkpoints stay as
 * they are only while its segment is not released. */
int MatchesNextCheckpoint(struct encode_job *job, uint32_t k, uint32_t j,
                          const struct match_trees *trees)
{
    struct segment_slot *next = SlotOf(job, k + 1);
    Lock(&job->lock);
    while (!job->stop && next->segment == k + 1 && next->checkpoints_ready <= j && !next->finished)
        WaitSignal(&job->work_reported, &job->lock);
    int equal = !job->stop && next->segment == k + 1 && next->checkpoints_ready > j &&
                CompareTrees(trees, &next->checkpoints[j]) == 0;
    Unlock(&job->lock);
    return equal;
}

/* A slot takes its next segment only when the stitching thread has
 * released the one before and that one's worker has left it. */
static int slot_is_free(const struct encode_job *job, uint32_t k)
{
    const struct segment_slot *slot = &job->slots[k % job->slot_count];
    return k < job->released + job->slot_count &&
           (slot->segment == NO_SEGMENT || slot->finished);
}

/* Takes the next segment into its slot once the slot is free; NULL when
 * there is none left or the job stops. Called with the lock held. */
static struct segment_slot *take_segment(struct encode_job *job)
{
    while (!job->stop && job->next_segment < job->plan.segment_count &&
           !slot_is_free(job, job->next_segment))
        WaitSignal(&job->slot_free, &job->lock);
    if (job->stop || job->next_segment >= job->plan.segment_count)
        return NULL;
    uint32_t k = job->next_segment++;
    struct segment_slot *slot = SlotOf(job, k);
    slot->segment = k;
    slot->start = SegmentStart(&job->plan, k);
    slot->end = SegmentStart(&job->plan, k + 1);
    slot->codes_ready = 0;
    slot->checkpoints_ready = 0;
    slot->handover_at = NO_HANDOVER;
    slot->finished = 0;
    return slot;
}

static void work(void *arg)
{
    struct encode_job *job = arg;
    Lock(&job->lock);
    for (;;) {
        struct segment_slot *slot = take_segment(job);
        if (slot == NULL)
            break;
        Unlock(&job->lock);
        RunSegment(job, slot);
        Lock(&job->lock);
    }
    Unlock(&job->lock);
}

uint32_t StartWorkers(struct encode_job *job)
{
    job->thread_count = StartThreads(job->threads, job->thread_count, work, job);
    return job->thread_count;
}

void StopJob(struct encode_job *job)
{
    Lock(&job->lock);
    job->stop = 1;
    BroadcastSignal(&job->slot_free);
    BroadcastSignal(&job->work_reported);
    Unlock(&job->lock);
}

void StopWorkers(struct encode_job *job)
{
    StopJob(job);
    JoinThreads(job->threads, job->thread_count);
}
