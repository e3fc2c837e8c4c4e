/*
 * Counts the cores in this process's affinity mask, never fewer than 1, and passes a thread count
 * on through the environment.
 */
#include "CoreShare.h"

#include <cstdlib>
#include <sched.h>
#include <string>

int UsableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    int count = CPU_COUNT(&cores);
    return count < 1 ? 1 : count;
}

void SetCodecThreads(int threads)
{
    setenv("LZSS_THREADS", std::to_string(threads).c_str(), 1);
}
