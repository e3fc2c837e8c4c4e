// The table of guarded maps that each system's MapGuard keeps (posix/ and
// win32/), filled by the job's threads and read by the fault handler: a
// slot's bounds are complete before its state says kInUse, and the handler
// reads only slots in use, without a lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct GuardSlot {
    enum State : int { kFree, kFilling, kInUse };

    std::atomic<int> state{kFree};
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::atomic<int> loss{0};  // 0 while no page is lost; what else, the system's handler says
};

constexpr int kGuardSlots = 16;

// The slot of this number, 0 to kGuardSlots - 1, in use or not.
GuardSlot &GuardSlotAt(int slot);

// Takes a free slot for the size bytes at start: its number, or -1 when
// every slot is taken.
int TakeGuardSlot(void *start, size_t size);

// The slot in use whose bounds hold address, or nullptr.
GuardSlot *GuardSlotHolding(uintptr_t address);

// Frees the slot; true when no page of its map was lost.
bool FreeGuardSlot(int slot);
