// A view of a file cannot have one page replaced: the whole view is, by
// fresh zeroed memory at the same address. A vectored handler is called on
// the faulting thread before any frame's handler, in the ordinary context
// of that thread, so it may unmap and allocate. While the view is replaced
// another thread touching it meets an access violation there; it waits
// until the memory is back and tries again.
#include "MapGuard.h"

#include "GuardSlots.h"
#include "win32/ViewsAtExit.h"

#include <cstdint>
#include <mutex>
#include <windows.h>

namespace {

// A guard's loss, as the slot holds it; kGone once the process lets go of
// its view to end (ViewsAtExit.h).
enum Loss : int { kWhole, kReplacing, kReplaced, kGone };

// The view in zeros, once, by the first thread that finds a page lost.
bool ReplaceView(GuardSlot &guard)
{
    int expected = kWhole;
    if (guard.loss.compare_exchange_strong(expected, kReplacing)) {
        void *start = reinterpret_cast<void *>(guard.start);
        UnmapViewOfFile(start);
        if (VirtualAlloc(start, guard.end - guard.start, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != start)
            return false;  // the address was taken meanwhile: the fault ends the process
        guard.loss.store(kReplaced);
        return true;
    }
    while (guard.loss.load() == kReplacing)
        SwitchToThread();
    return guard.loss.load() == kReplaced;
}

LONG CALLBACK OnPageFault(EXCEPTION_POINTERS *exception)
{
    const EXCEPTION_RECORD &record = *exception->ExceptionRecord;
    bool lost_page = record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR;
    bool while_replaced = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION;
    if ((!lost_page && !while_replaced) || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    GuardSlot *guard = GuardSlotHolding(static_cast<uintptr_t>(record.ExceptionInformation[1]));
    if (guard == nullptr || (while_replaced && guard->loss.load() == kWhole))
        return EXCEPTION_CONTINUE_SEARCH;
    // The process is ending: the thread waits for its end where it is.
    if (guard->loss.load() == kGone)
        Sleep(INFINITE);
    return ReplaceView(*guard) ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int GuardMap(void *start, size_t size)
{
    static std::once_flag installed;
    std::call_once(installed, [] { AddVectoredExceptionHandler(1, OnPageFault); });
    return TakeGuardSlot(start, size);
}

bool EndGuard(int guard) { return FreeGuardSlot(guard); }

void LetGoOfViewsToEnd()
{
    for (int i = 0; i < kGuardSlots; i++) {
        GuardSlot &slot = GuardSlotAt(i);
        if (slot.state.load(std::memory_order_acquire) == GuardSlot::kInUse &&
            slot.loss.exchange(kGone) == kWhole)
            UnmapViewOfFile(reinterpret_cast<void *>(slot.start));
    }
}
