#include "InterruptCleanup.h"
#include "posix/TemporaryNotes.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kNotes = 256;
constexpr size_t kNameSize = 32;

enum NoteState : int { kFree, kFilling, kInUse };

// Filled by the job's threads, read by the handler: a note's folder and
// name are complete before its state says kInUse.
struct Note {
    std::atomic<int> state{kFree};
    int folder_fd = -1;
    char name[kNameSize] = {};
};

Note notes[kNotes];

const int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Runs in the signal's context: only unlinkat() and raise() are called.
void RemoveTemporariesAndEnd(int signal_number)
{
    for (Note &note : notes)
        if (note.state.load(std::memory_order_acquire) == kInUse)
            unlinkat(note.folder_fd, note.name, 0);
    // SA_RESETHAND has put back the default action; the signal is blocked
    // until the handler returns and then ends the process as it would have.
    raise(signal_number);
}

}  // namespace

void InstallInterruptCleanup()
{
    struct sigaction action = {};
    action.sa_handler = RemoveTemporariesAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal_number : kCleanedSignals)
        sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : kCleanedSignals) {
        struct sigaction current = {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal_number, &action, nullptr);
    }
}

int NoteTemporary(int folder_fd, const char *name)
{
    if (std::strlen(name) >= kNameSize)
        return -1;
    for (int i = 0; i < kNotes; i++) {
        int expected = kFree;
        if (!notes[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        notes[i].folder_fd = folder_fd;
        std::strcpy(notes[i].name, name);
        notes[i].state.store(kInUse, std::memory_order_release);
        return i;
    }
    return -1;
}

void ForgetTemporary(int note)
{
    if (note >= 0 && note < kNotes)
        notes[note].state.store(kFree, std::memory_order_release);
}
