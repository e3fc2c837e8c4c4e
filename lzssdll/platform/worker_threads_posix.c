/* The encoder's thread calls on POSIX systems. */
#define _GNU_SOURCE
#include "platform/worker_threads.h"

#include <sched.h>
#include <signal.h>

void InitLock(job_lock *lock) { pthread_mutex_init(lock, NULL); }
void DestroyLock(job_lock *lock) { pthread_mutex_destroy(lock); }
void Lock(job_lock *lock) { pthread_mutex_lock(lock); }
void Unlock(job_lock *lock) { pthread_mutex_unlock(lock); }

void InitSignal(job_signal *signal) { pthread_cond_init(signal, NULL); }
void DestroySignal(job_signal *signal) { pthread_cond_destroy(signal); }
void WaitSignal(job_signal *signal, job_lock *lock) { pthread_cond_wait(signal, lock); }
void BroadcastSignal(job_signal *signal) { pthread_cond_broadcast(signal); }

static void *thread_main(void *arg)
{
    struct worker_thread *thread = arg;
    thread->run(thread->arg);
    return NULL;
}

uint32_t StartThreads(struct worker_thread *threads, uint32_t count, void (*run)(void *), void *arg)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return 0;
    pthread_attr_setstacksize(&attr, WORKER_STACK_SIZE);
    /* The signals of a fault stay open: blocked, they would end the process
     * at once, before a handler of the caller's could answer a fault in a
     * buffer it mapped. */
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGBUS);
    sigdelset(&all, SIGSEGV);
    sigdelset(&all, SIGFPE);
    sigdelset(&all, SIGILL);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    uint32_t started = 0;
    for (; started < count; started++) {
        threads[started].run = run;
        threads[started].arg = arg;
        if (pthread_create(&threads[started].id, &attr, thread_main, &threads[started]) != 0)
            break;
    }
    pthread_sigmask(SIG_SETMASK, &old, NULL);
    pthread_attr_destroy(&attr);
    return started;
}

void JoinThreads(struct worker_thread *threads, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        pthread_join(threads[i].id, NULL);
}

uint32_t UsableCores(void)
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    int count = CPU_COUNT(&set);
    return count < 1 ? 1 : (uint32_t)count;
}
