#include "MapGuard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kGuards = 16;

enum GuardState : int { kFree, kFilling, kInUse };

// Filled by the job's threads, read by the handler: a guard's bounds are
// complete before its state says kInUse.
struct Guard {
    std::atomic<int> state{kFree};
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::atomic<bool> lost{false};
};

Guard guards[kGuards];
uintptr_t page_size = 4096;
struct sigaction before_guards;

bool PutZerosAt(uintptr_t address)
{
    void *page = reinterpret_cast<void *>(address & ~(page_size - 1));
    // mmap() is a plain system call here, safe in a signal's context.
    return mmap(page, page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == page;
}

void OnBusError(int signal_number, siginfo_t *info, void *)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    bool from_a_fault = info->si_code > 0;
    for (Guard &guard : guards) {
        if (from_a_fault && guard.state.load(std::memory_order_acquire) == kInUse && address >= guard.start &&
            address < guard.end && PutZerosAt(address)) {
            guard.lost.store(true);
            return;
        }
    }
    // Not a guarded page: the action from before the guards takes over.
    // After a fault the access is made once more and faults again.
    sigaction(SIGBUS, &before_guards, nullptr);
    if (!from_a_fault)
        raise(signal_number);
}

void InstallHandler()
{
    page_size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &before_guards);
}

}  // namespace

int GuardMap(void *start, size_t size)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    for (int i = 0; i < kGuards; i++) {
        int expected = kFree;
        if (!guards[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        guards[i].start = reinterpret_cast<uintptr_t>(start);
        guards[i].end = guards[i].start + size;
        guards[i].lost.store(false, std::memory_order_relaxed);
        guards[i].state.store(kInUse, std::memory_order_release);
        return i;
    }
    return -1;
}

bool EndGuard(int guard)
{
    if (guard < 0 || guard >= kGuards)
        return false;
    bool lost = guards[guard].lost.load();
    guards[guard].state.store(kFree, std::memory_order_release);
    return !lost;
}
