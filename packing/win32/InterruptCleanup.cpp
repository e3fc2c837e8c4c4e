// The console runs a control handler on a thread of its own, not in a
// signal's context, so it may call what it likes; but the job's threads go
// on meanwhile, and a note's path must stay readable while they note and
// forget: a note's buffer is kept for the next path noted in it and never
// freed.
#include "InterruptCleanup.h"
#include "win32/EndWithCleanup.h"
#include "win32/TemporaryNotes.h"
#include "win32/ViewsAtExit.h"

#include <atomic>
#include <new>
#include <windows.h>

namespace {

constexpr int kNotes = 256;

// What a console's Ctrl-C ends a process with when it has no handler.
constexpr UINT kInterruptedStatus = 0xC000013A;  // STATUS_CONTROL_C_EXIT

enum NoteState : int { kFree, kFilling, kInUse };

// Filled by the job's threads, read by the handler: a note's path is
// complete before its state says kInUse.
struct Note {
    std::atomic<int> state{kFree};
    wchar_t *path = nullptr;
    size_t room = 0;  // of path, in characters
};

Note notes[kNotes];

// A temporary is opened with FILE_SHARE_DELETE, so that it can be deleted
// while a job's thread still writes it: the name goes when the process's
// handles close, at its end.
void RemoveNotedTemporaries()
{
    bool all_gone = true;
    for (Note &note : notes)
        if (note.state.load(std::memory_order_acquire) == kInUse && !DeleteFileW(note.path))
            all_gone = false;
    // A temporary refused is one still mapped: its view goes, then it does.
    if (!all_gone) {
        LetGoOfViewsToEnd();
        for (Note &note : notes)
            if (note.state.load(std::memory_order_acquire) == kInUse)
                DeleteFileW(note.path);
    }
}

BOOL WINAPI RemoveTemporariesAndEnd(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    RemoveNotedTemporaries();
    ExitProcess(kInterruptedStatus);
}

}  // namespace

// A process started with Ctrl-C ignored (CREATE_NEW_PROCESS_GROUP, or a
// parent's SetConsoleCtrlHandler(nullptr, TRUE)) keeps ignoring it: the
// handler is still called for Ctrl-Break and the closing console.
void InstallInterruptCleanup() { SetConsoleCtrlHandler(RemoveTemporariesAndEnd, TRUE); }

void RemoveTemporariesAndExit()
{
    RemoveNotedTemporaries();
    ExitProcess(kInterruptedStatus);
}

int NoteTemporary(const std::wstring &path)
{
    for (int i = 0; i < kNotes; i++) {
        int expected = kFree;
        if (!notes[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        Note &note = notes[i];
        if (note.room <= path.size()) {
            // The old buffer is left to a handler that may still read it.
            wchar_t *larger = new (std::nothrow) wchar_t[path.size() + 1];
            if (larger == nullptr) {
                note.state.store(kFree, std::memory_order_release);
                return -1;
            }
            note.path = larger;
            note.room = path.size() + 1;
        }
        path.copy(note.path, path.size());
        note.path[path.size()] = L'\0';
        note.state.store(kInUse, std::memory_order_release);
        return i;
    }
    return -1;
}

void ForgetTemporary(int note)
{
    if (note >= 0 && note < kNotes)
        notes[note].state.store(kFree, std::memory_order_release);
}
