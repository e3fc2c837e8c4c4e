#include "CoreShare.h"

#include <cstdlib>
#include <string>
#include <windows.h>

// The cores of the process's affinity mask: those of its processor group,
// which is where its threads run unless moved.
int UsableCores()
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    int count = 0;
    for (; process != 0; process &= process - 1)
        count++;
    return count < 1 ? 1 : count;
}

// Both copies of the environment: the process's own, which
// GetEnvironmentVariableA reads, and the C runtime's, which getenv reads;
// SetEnvironmentVariableA alone would not reach the second.
void SetCodecThreads(int threads)
{
    const std::string count = std::to_string(threads);
    SetEnvironmentVariableA("LZSS_THREADS", count.c_str());
    _putenv_s("LZSS_THREADS", count.c_str());
}
