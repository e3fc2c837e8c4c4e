/*
 * Settles the encoder's thread count: a nonzero setting wins over the usable cores, and either
 * source is capped before the choice.
 */
#include "split/thread_count.h"

#include "common/settings.h"
#include "platform/worker_threads.h"

static uint32_t threads_from_environment(void)
{
    uint32_t count = ThreadsSetting();
    return count > MAX_ENCODE_THREADS ? MAX_ENCODE_THREADS : count;
}

static uint32_t usable_cores(void)
{
    uint32_t count = UsableCores();
    return count > MAX_ENCODE_THREADS ? MAX_ENCODE_THREADS : count;
}

uint32_t EncodeThreadCount(void)
{
    uint32_t count = threads_from_environment();
    /* 0 stands for no setting. */
    return count != 0 ? count : usable_cores();
}
