#include "PagesAhead.h"

#include "ThreadStart.h"

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Pages taken at one call: small enough to stop soon when told to.
constexpr size_t kStep = size_t{4} << 20;

}  // namespace

// madvise() takes whole pages: a part page at either end is left to the
// codec.
PagesAhead::PagesAhead(uint8_t *start, size_t size)
{
    if (size < kWorthAThread)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    first_page_ = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    end_ = (reinterpret_cast<uintptr_t>(start) + size) & ~(page - 1);
    // Without the threads the codec takes the faults itself.
    for (std::thread &thread : threads_)
        if (!TryStartThread(thread, [this] { TakePages(); }))
            break;
}

PagesAhead::~PagesAhead()
{
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread &thread : threads_)
        if (thread.joinable())
            thread.join();
}

// The pages are faulted in as for writing, without a byte being written;
// the threads take the steps in turn, so that they go on from the start
// together. A kernel without MADV_POPULATE_WRITE, or a page it cannot
// give, ends the work; the codec's own write then meets that page as it
// would have anyway.
void PagesAhead::TakePages()
{
    while (!stop_.load(std::memory_order_relaxed)) {
        uintptr_t at = first_page_ + next_step_++ * kStep;
        if (at >= end_)
            return;
        size_t step = end_ - at < kStep ? end_ - at : kStep;
        if (madvise(reinterpret_cast<void *>(at), step, MADV_POPULATE_WRITE) != 0) {
            stop_ = true;
            return;
        }
    }
}
