/*
 * Slots go from kFree through kFilling to kInUse and back by atomic state changes, so taking,
 * searching and freeing need no lock.
 */
#include "GuardSlots.h"

namespace {

GuardSlot slots[kGuardSlots];

}  // namespace

GuardSlot &GuardSlotAt(int slot) { return slots[slot]; }

int TakeGuardSlot(void *start, size_t size)
{
    for (int i = 0; i < kGuardSlots; i++) {
        // Reset on each pass, because a failed exchange overwrites it with the state found.
        int expected = GuardSlot::kFree;
        if (!slots[i].state.compare_exchange_strong(expected, GuardSlot::kFilling, std::memory_order_acquire))
            continue;
        slots[i].start = reinterpret_cast<uintptr_t>(start);
        slots[i].end = slots[i].start + size;
        slots[i].loss.store(0, std::memory_order_relaxed);
        slots[i].state.store(GuardSlot::kInUse, std::memory_order_release);
        return i;
    }
    return -1;
}

GuardSlot *GuardSlotHolding(uintptr_t address)
{
    // The address equal to end already lies outside the map.
    for (GuardSlot &slot : slots)
        if (slot.state.load(std::memory_order_acquire) == GuardSlot::kInUse && address >= slot.start &&
            address < slot.end)
            return &slot;
    return nullptr;
}

bool FreeGuardSlot(int slot)
{
    if (slot < 0 || slot >= kGuardSlots)
        return false;
    // Read before the slot is freed, since the next taker zeroes loss.
    bool lost = slots[slot].loss.load() != 0;
    slots[slot].state.store(GuardSlot::kFree, std::memory_order_release);
    return !lost;
}
