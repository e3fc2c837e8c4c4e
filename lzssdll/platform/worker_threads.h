/* The few thread calls the multi-core encoder makes: a lock, condition
 * variables, starting and joining its workers, and the cores the process
 * may run on. worker_threads_posix.c and worker_threads_win32.c implement
 * them. Internal to the library. */
#ifndef LZSS_WORKER_THREADS_H
#define LZSS_WORKER_THREADS_H

#include <stdint.h>

#if defined(_WIN32)
/* An SRWLOCK, a CONDITION_VARIABLE and a HANDLE are each one pointer. They
 * are held as such here, so that windows.h and its thousands of names stay
 * in worker_threads_win32.c. */
typedef struct { void *ptr; } job_lock;
typedef struct { void *ptr; } job_signal;
struct worker_thread {
    void *handle;
    void (*run)(void *);
    void *arg;
};
#else
#  include <pthread.h>
typedef pthread_mutex_t job_lock;
typedef pthread_cond_t job_signal;
struct worker_thread {
    pthread_t id;
    void (*run)(void *);
    void *arg;
};
#endif

void InitLock(job_lock *lock);
void DestroyLock(job_lock *lock);
void Lock(job_lock *lock);
void Unlock(job_lock *lock);

void InitSignal(job_signal *signal);
void DestroySignal(job_signal *signal);
/* Releases the lock, waits for a broadcast and takes the lock again; may
 * also return without one, so callers wait in a loop on their condition. */
void WaitSignal(job_signal *signal, job_lock *lock);
void BroadcastSignal(job_signal *signal);

/* Starts up to `count` threads that each call run(arg), with a small stack
 * and, where there are signals, every signal blocked but those of a fault;
 * returns how many started. */
uint32_t StartThreads(struct worker_thread *threads, uint32_t count, void (*run)(void *), void *arg);
/* Waits for the first `count` of them to end. */
void JoinThreads(struct worker_thread *threads, uint32_t count);

/* The cores this process may run on, at least 1. */
uint32_t UsableCores(void);

/* A worker needs little stack; the default would take megabytes of address
 * space per thread from processes that run under a limit. */
#define WORKER_STACK_SIZE (512u << 10)

#endif
