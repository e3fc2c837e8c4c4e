#include "PagesAhead.h"

#include <sys/mman.h>
#include <unistd.h>
#include <system_error>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Pages taken at one call: small enough to stop soon when told to.
constexpr size_t kStep = size_t{4} << 20;

}  // namespace

PagesAhead::PagesAhead(uint8_t *start, size_t size)
{
    if (size < kWorthAThread)
        return;
    try {
        thread_ = std::thread([this, start, size] { TakePages(start, size); });
    } catch (const std::system_error &) {
        // Without the thread the codec takes the faults itself.
    }
}

PagesAhead::~PagesAhead()
{
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

// The pages are faulted in as for writing, without a byte being written.
// madvise() takes whole pages: a part page at either end is left to the
// codec. A kernel without MADV_POPULATE_WRITE, or a page it cannot give,
// ends the work; the codec's own write then meets that page as it would
// have anyway.
void PagesAhead::TakePages(uint8_t *start, size_t size)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t at = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + size) & ~(page - 1);
    while (at < end && !stop_.load(std::memory_order_relaxed)) {
        size_t step = end - at < kStep ? end - at : kStep;
        if (madvise(reinterpret_cast<void *>(at), step, MADV_POPULATE_WRITE) != 0)
            return;
        at += step;
    }
}
