/* The encoder's thread calls on Windows: slim reader/writer locks,
 * condition variables and the process's affinity mask. */
#include "platform/worker_threads.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

/* Maps the portable lock, signal and thread calls onto Win32 ones. The caller's opaque storage is
   used in place as the Windows object, so the sizes must match exactly or the casts below would
   touch the wrong bytes. */
_Static_assert(sizeof(job_lock) == sizeof(SRWLOCK), "job_lock holds an SRWLOCK");
_Static_assert(sizeof(job_signal) == sizeof(CONDITION_VARIABLE), "job_signal holds a CONDITION_VARIABLE");

static PSRWLOCK srw(job_lock *lock) { return (PSRWLOCK)lock; }
static PCONDITION_VARIABLE condition(job_signal *signal) { return (PCONDITION_VARIABLE)signal; }

void InitLock(job_lock *lock) { InitializeSRWLock(srw(lock)); }
/* An SRW lock owns no system resource, so there is nothing to give back. */
void DestroyLock(job_lock *lock) { (void)lock; }
void Lock(job_lock *lock) { AcquireSRWLockExclusive(srw(lock)); }
void Unlock(job_lock *lock) { ReleaseSRWLockExclusive(srw(lock)); }

void InitSignal(job_signal *signal) { InitializeConditionVariable(condition(signal)); }
void DestroySignal(job_signal *signal) { (void)signal; }
/* The lock must be held exclusively; it is released while asleep and held again on return. Wakeups
   can be spurious, so callers retest their condition in a loop, as take_segment does. */
void WaitSignal(job_signal *signal, job_lock *lock)
{
    SleepConditionVariableSRW(condition(signal), srw(lock), INFINITE, 0);
}
void BroadcastSignal(job_signal *signal) { WakeAllConditionVariable(condition(signal)); }

static DWORD WINAPI thread_main(LPVOID arg)
{
    struct worker_thread *thread = arg;
    thread->run(thread->arg);
    return 0;
}

uint32_t StartThreads(struct worker_thread *threads, uint32_t count, void (*run)(void *), void *arg)
{
    uint32_t started = 0;
    for (; started < count; started++) {
        threads[started].run = run;
        threads[started].arg = arg;
        /* The new thread reads its entry through this pointer, so the array must stay in place
           until the join. The flag makes the size reserved rather than committed memory. */
        threads[started].handle = CreateThread(NULL, WORKER_STACK_SIZE, thread_main, &threads[started],
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
        if (threads[started].handle == NULL)
            break;
    }
    /* Entries below this count hold valid handles; pass JoinThreads no more than that. */
    return started;
}

void JoinThreads(struct worker_thread *threads, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++) {
        WaitForSingleObject(threads[i].handle, INFINITE);
        CloseHandle(threads[i].handle);
    }
}

uint32_t UsableCores(void)
{
    DWORD_PTR process_mask, system_mask;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask))
        return 1;
    uint32_t count = 0;
    /* Each pass clears the lowest set bit: 1011 becomes 1010, 1000, then 0, giving 3. */
    for (; process_mask != 0; process_mask &= process_mask - 1)
        count++;
    return count < 1 ? 1 : count;
}
