/* What the workers of one multi-core Encode and the thread that called it
 * share: the input, its plan, and a ring of slots, each holding one segment
 * in flight. Internal to the library. */
#ifndef LZSS_ENCODE_JOB_H
#define LZSS_ENCODE_JOB_H

#include "split/parallel_context.h"
#include "split/segment_codes.h"
#include "split/split_plan.h"
#include "platform/worker_threads.h"

#include <stdint.h>

#define NO_SEGMENT UINT32_MAX

/* Slots lie side by side and their workers write to them all the time, so
 * each one, and the part shared with the stitching thread, starts a cache
 * line of its own. */
#define CACHE_LINE 64

struct segment_slot {
    /* Set under the job's lock by the worker that takes the slot. */
    _Alignas(CACHE_LINE) uint32_t segment; /* NO_SEGMENT while the slot is free */
    uint32_t start, end;
    /* Written by that worker; what lies below the published counts stays
     * as it is until the slot is released. The worker keeps the counts of
     * `codes` to itself: here they stay 0. */
    struct segment_codes codes;
    struct match_trees *checkpoints; /* the trees at each checkpoint */
    struct coder_context worker;     /* where its last code ends, once finished */
    /* Published under the lock. */
    _Alignas(CACHE_LINE) uint32_t codes_ready;
    uint32_t checkpoints_ready;
    /* The next segment's worker's trees equal this worker's once the string
     * at this offset has entered them; NO_HANDOVER while not found. */
    uint32_t handover_at;
    int finished;
};

#define NO_HANDOVER UINT32_MAX

struct encode_job {
    const uint8_t *src;
    struct split_plan plan;
    const struct context_steps *steps;
    struct segment_slot *slots;   /* within slot_memory, on a cache line */
    void *slot_memory;
    uint32_t slot_count;
    job_lock lock;
    job_signal slot_free;         /* workers wait for a slot */
    job_signal work_reported;     /* the stitching thread waits for codes */
    uint32_t next_segment;        /* the next one a worker takes */
    uint32_t released;            /* segments below it are done with */
    int stop;                     /* workers leave as soon as they see it */
    struct worker_thread *threads;
    uint32_t thread_count;
};

static inline struct segment_slot *SlotOf(struct encode_job *job, uint32_t segment)
{
    return &job->slots[segment % job->slot_count];
}

/* Codes a worker finds between two reports. A multiple of 8, so that kind
 * bits are published a whole byte at a time. */
#define REPORT_CODES 4096

/* A job for the input src over its plan, with its slots for the segments
 * in flight; NULL when memory is short. */
struct encode_job *CreateJob(const uint8_t *src, const struct split_plan *plan);
void FreeJob(struct encode_job *job);

/* Works out one segment in its slot (segment_worker.c). */
void RunSegment(struct encode_job *job, struct segment_slot *slot);

/* Publishes the slot's first `codes` codes (all of them once finished, else
 * a multiple of 8), `checkpoints` checkpoints and the handover offset;
 * returns 0 when the job is to stop. */
int ReportWork(struct encode_job *job, struct segment_slot *slot, uint32_t codes,
               uint32_t checkpoints, uint32_t handover_at, int finished);

/* Whether trees equal those the worker of segment k + 1 recorded at its
 * checkpoint j. Waits for that checkpoint while the segment is being
 * worked on; 0 when it has not been taken yet or the job stops. */
int MatchesNextCheckpoint(struct encode_job *job, uint32_t k, uint32_t j,
                          const struct match_trees *trees);

/* Starts up to plan.threads workers, with every signal but those of a fault
 * blocked in them where there are signals; returns how many started. */
uint32_t StartWorkers(struct encode_job *job);
/* Tells the workers to stop, without waiting for them. */
void StopJob(struct encode_job *job);
/* Tells the workers to stop and waits for them. */
void StopWorkers(struct encode_job *job);

#endif
