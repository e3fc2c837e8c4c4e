/*
 * Gives out rising handle numbers, no two alike, even across threads.
 */
#include "win32/OwnHandles.h"

#include <atomic>

FileHandle NewOwnHandle()
{
    static std::atomic<FileHandle> next{0x40000000};
    return next++;
}
