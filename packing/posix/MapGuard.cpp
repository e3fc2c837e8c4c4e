#include "MapGuard.h"

#include "GuardSlots.h"

#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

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
    GuardSlot *guard = from_a_fault ? GuardSlotHolding(address) : nullptr;
    if (guard != nullptr && PutZerosAt(address)) {
        guard->loss.store(1);
        return;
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
    return TakeGuardSlot(start, size);
}

bool EndGuard(int guard) { return FreeGuardSlot(guard); }
