/* The job's workers run fake segments that only mark the slot they are on
 * and end when the test lets them; each wait of a worker for a free slot
 * is counted through -Wl,--wrap=WaitSignal. Tests follow where the workers
 * stand by these events. One job at a time. */
#include "slot_handoff_harness.h"

#include "encode_job.h"

#include <pthread.h>

void __real_WaitSignal(job_signal *signal, job_lock *lock);
void __wrap_WaitSignal(job_signal *signal, job_lock *lock);

static pthread_mutex_t events_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t events = PTHREAD_COND_INITIALIZER;

static struct encode_job *job;
static uint8_t src[HARNESS_MAX_SEGMENTS * 1000];
static uint32_t held_segment;
static int let_go;
static uint32_t slot_waits, waits_at_release;
static uint32_t runs_started[HARNESS_MAX_SEGMENTS], runs_ended;
static uint32_t runs_of[HARNESS_MAX_SEGMENTS];
static int on_slot[HARNESS_MAX_SEGMENTS];
static int slot_shared;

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

void RunSegment(struct encode_job *j, struct segment_slot *slot)
{
    const uint32_t k = slot->segment;
    const size_t index = (size_t)(slot - j->slots);
    pthread_mutex_lock(&events_lock);
    slot_shared |= on_slot[index];
    on_slot[index] = 1;
    runs_started[k]++;
    pthread_cond_broadcast(&events);
    while (k == held_segment && !let_go)
        pthread_cond_wait(&events, &events_lock);
    on_slot[index] = 0;
    runs_of[k]++;
    runs_ended++;
    pthread_cond_broadcast(&events);
    pthread_mutex_unlock(&events_lock);
}

static struct split_plan plan_of(uint32_t threads, uint32_t segments)
{
    struct split_plan plan = { segments * 1000, threads, segments, 0, 1000 };
    return plan;
}

uint32_t HarnessStart(uint32_t threads, uint32_t segments, uint32_t held)
{
    struct split_plan plan = plan_of(threads, segments);
    held_segment = held;
    job = CreateJob(src, &plan);
    return job == NULL ? 0 : StartWorkers(job);
}

void HarnessWaitForEnds(uint32_t runs)
{
    pthread_mutex_lock(&events_lock);
    while (runs_ended < runs)
        pthread_cond_wait(&events, &events_lock);
    pthread_mutex_unlock(&events_lock);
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
    while (runs_started[k] == 0 && slot_waits == waits_at_release)
        pthread_cond_wait(&events, &events_lock);
    int started = runs_started[k] != 0;
    pthread_mutex_unlock(&events_lock);
    return started;
}

void HarnessLetGo(void)
{
    pthread_mutex_lock(&events_lock);
    let_go = 1;
    pthread_cond_broadcast(&events);
    pthread_mutex_unlock(&events_lock);
}

int HarnessStop(uint32_t runs[HARNESS_MAX_SEGMENTS])
{
    StopWorkers(job);
    FreeJob(job);
    job = NULL;
    for (uint32_t k = 0; k < HARNESS_MAX_SEGMENTS; k++)
        runs[k] = runs_of[k];
    return slot_shared;
}

int ReportWantsMore(uint32_t segment, uint32_t released, int stop)
{
    struct split_plan plan = plan_of(1, HARNESS_MAX_SEGMENTS);
    struct encode_job *j = CreateJob(src, &plan);
    if (j == NULL)
        return -1;
    struct segment_slot *slot = SlotOf(j, segment);
    slot->segment = segment;
    j->released = released;
    j->stop = stop;
    int wanted = ReportWork(j, slot, 0, 0, 0);
    FreeJob(j);
    return wanted;
}
