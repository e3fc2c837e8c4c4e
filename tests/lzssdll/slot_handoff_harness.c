/* The job's own workers code their segments, through steps over the trees
 * that note when a segment's worker begins and hold one segment's worker
 * in its first step; each wait of a worker for a free slot is counted
 * through -Wl,--wrap=WaitSignal. Tests follow where the workers stand by
 * these events. One job at a time. */
#include "slot_handoff_harness.h"

#include "split/encode_job.h"

#include <pthread.h>

void __real_WaitSignal(job_signal *signal, job_lock *lock);
void __wrap_WaitSignal(job_signal *signal, job_lock *lock);

static pthread_mutex_t events_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t events = PTHREAD_COND_INITIALIZER;

static struct encode_job *job;
static const struct context_steps *coder_steps;
static uint8_t src[HARNESS_MAX_SEGMENTS * 1000];
static uint32_t held_segment;
static int let_go;
static uint32_t slot_waits, waits_at_release;
static uint32_t runs_begun[HARNESS_MAX_SEGMENTS];

void __wrap_WaitSignal(job_signal *signal, job_lock *lock)
{
    if (job != NULL && signal == &job->slot_free) {
        pthread_mutex_lock(&events_lock);
        slot_waits++;
        pthread_cond_broadcast(&events);
        pthread_mutex_unlock(&events_lock);
    }
    __real_WaitSignal(signal, lock);
}

/* The segment whose worker steps c: every slot's worker context is its own. */
static uint32_t segment_of(const struct coder_context *c)
{
    for (uint32_t i = 0; i < job->slot_count; i++)
        if (c == &job->slots[i].worker)
            return job->slots[i].segment;
    return NO_SEGMENT;
}

static void noted_start(struct coder_context *c, const uint8_t *s, uint32_t src_len, uint32_t at)
{
    pthread_mutex_lock(&events_lock);
    runs_begun[segment_of(c)]++;
    pthread_cond_broadcast(&events);
    pthread_mutex_unlock(&events_lock);
    coder_steps->start(c, s, src_len, at);
}

static void held_advance(struct coder_context *c, uint32_t to, int find_match)
{
    if (segment_of(c) == held_segment) {
        pthread_mutex_lock(&events_lock);
        while (!let_go)
            pthread_cond_wait(&events, &events_lock);
        pthread_mutex_unlock(&events_lock);
    }
    coder_steps->advance(c, to, find_match);
}

static const struct context_steps harness_steps = { noted_start, held_advance };

uint32_t HarnessStart(uint32_t threads, uint32_t segments, uint32_t held)
{
    struct split_plan plan = {
        .src_len = segments * 1000, .threads = threads, .segment_count = segments,
        .warm_up = 0, .checkpoint_step = 1000,
    };
    held_segment = held;
    job = CreateJob(src, &plan);
    if (job == NULL)
        return 0;
    coder_steps = job->steps;
    job->steps = &harness_steps;
    return StartWorkers(job);
}

void HarnessWaitForSlotWait(void)
{
    pthread_mutex_lock(&events_lock);
    while (slot_waits == waits_at_release)
        pthread_cond_wait(&events, &events_lock);
    pthread_mutex_unlock(&events_lock);
}

/* The count of waits is taken under the job's lock, which a worker holds
 * when it starts to wait: every wait counted after it came after the
 * release. */
void HarnessRelease(uint32_t released)
{
    Lock(&job->lock);
    job->released = released;
    BroadcastSignal(&job->slot_free);
    pthread_mutex_lock(&events_lock);
    waits_at_release = slot_waits;
    pthread_mutex_unlock(&events_lock);
    Unlock(&job->lock);
}

int HarnessWaitForStartOrSlotWait(uint32_t k)
{
    pthread_mutex_lock(&events_lock);
    while (runs_begun[k] == 0 && slot_waits == waits_at_release)
        pthread_cond_wait(&events, &events_lock);
    int begun = runs_begun[k] != 0;
    pthread_mutex_unlock(&events_lock);
    return begun;
}

void HarnessWaitForStart(uint32_t k)
{
    pthread_mutex_lock(&events_lock);
    while (runs_begun[k] == 0)
        pthread_cond_wait(&events, &events_lock);
    pthread_mutex_unlock(&events_lock);
}

void HarnessLetGo(void)
{
    pthread_mutex_lock(&events_lock);
    let_go = 1;
    pthread_cond_broadcast(&events);
    pthread_mutex_unlock(&events_lock);
}

void HarnessStop(uint32_t runs[HARNESS_MAX_SEGMENTS])
{
    StopWorkers(job);
    FreeJob(job);
    job = NULL;
    for (uint32_t k = 0; k < HARNESS_MAX_SEGMENTS; k++)
        runs[k] = runs_begun[k];
}
