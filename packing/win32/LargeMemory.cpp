#include "LargeMemory.h"

#include <windows.h>

// Straight from the system's pages: the C runtime's heap would take a block
// this large from VirtualAlloc anyway, behind a header of its own.
void *AllocateLarge(size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void ReleaseLarge(void *bytes)
{
    if (bytes != nullptr)
        VirtualFree(bytes, 0, MEM_RELEASE);
}
