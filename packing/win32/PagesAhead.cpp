// Windows has no call that takes a range's page faults without writing it
// (PrefetchVirtualMemory reads a file's pages in, it does not make them
// writable): the codec takes the faults itself, and no thread is started.
#include "PagesAhead.h"

PagesAhead::PagesAhead(uint8_t *start, size_t size)
{
    (void)start;
    (void)size;
}

PagesAhead::~PagesAhead() = default;

void PagesAhead::TakePages() {}
