#include "LargeMemory.h"

#include <cstdlib>
#include <sys/mman.h>

// A whole file is written into fresh memory once; in huge pages that takes
// a fraction of the page faults.
void *AllocateLarge(size_t size)
{
    size_t rounded = (size + kLargeMemory - 1) / kLargeMemory * kLargeMemory;
    void *bytes = std::aligned_alloc(kLargeMemory, rounded);
    if (bytes != nullptr)
        madvise(bytes, rounded, MADV_HUGEPAGE);
    return bytes;
}

void ReleaseLarge(void *bytes) { std::free(bytes); }
