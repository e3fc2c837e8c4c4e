/*
 * Takes the thread count from the environment, or from the usable cores when that yields 0.
 */
#include "thread_count.h"

#include "worker_threads.h"

#include <stdlib.h>

static uint32_t threads_from_environment(void)
{
    const char *text = getenv("LZSS_THREADS");
    /* Demanding a leading digit keeps out signs and blanks, which strtoul accepts: "-1" would wrap
       to a huge count. */
    if (text == NULL || *text < '0' || *text > '9')
        return 0;
    char *end;
    unsigned long count = strtoul(text, &end, 10);
    if (*end != '\0' || count == 0)
        return 0;
    /* Compared before narrowing, so 4294967297 gives the maximum, not 1. */
    return count > MAX_ENCODE_THREADS ? MAX_ENCODE_THREADS : (uint32_t)count;
}

static uint32_t usable_cores(void)
{
    uint32_t count = UsableCores();
    return count > MAX_ENCODE_THREADS ? MAX_ENCODE_THREADS : count;
}

uint32_t EncodeThreadCount(void)
{
    uint32_t count = threads_from_environment();
    return count != 0 ? count : usable_cores();
}
