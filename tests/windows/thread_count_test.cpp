// How many workers Encode starts on Windows: as many as the cores in the
// process's affinity mask, or as LZSS_THREADS says, whether the caller set
// it through the C runtime (_putenv) or straight into the process's
// environment (SetEnvironmentVariableA, which the C runtime's copy does not
// see). Counted from inside the progress callback, while the workers are
// alive, as the threads of the process beyond those it had before the call.
#include "fresh_library.h"
#include "posix_environment.h"
#include "test_data.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int ThreadsOfThisProcess()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// The workers are started before the first notification; the first few
// are enough, and a snapshot of the threads takes long under Wine.
int most_threads_seen, notifications;

void CountThreads()
{
    if (notifications++ < 3)
        most_threads_seen = std::max(most_threads_seen, ThreadsOfThisProcess());
}

struct ProcessAffinity {
    explicit ProcessAffinity(DWORD_PTR mask)
    {
        GetProcessAffinityMask(GetCurrentProcess(), &old_, &system_);
        set_ = SetProcessAffinityMask(GetCurrentProcess(), mask & system_) != 0;
    }
    ~ProcessAffinity() { SetProcessAffinityMask(GetCurrentProcess(), old_); }
    DWORD_PTR mask_in_force() const
    {
        DWORD_PTR process = 0, system = 0;
        GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
        return process;
    }
    DWORD_PTR old_ = 0, system_ = 0;
    bool set_ = false;
};

enum class SetBy { kCRuntime, kWin32 };

// Sets LZSS_THREADS one way only: through the C runtime, or in the
// process's environment alone, with the C runtime's copy removed; removes
// it from both when value is null.
void SetLzssThreads(const char *value, SetBy how)
{
    unsetenv("LZSS_THREADS");
    SetEnvironmentVariableA("LZSS_THREADS", nullptr);
    if (value == nullptr)
        return;
    if (how == SetBy::kCRuntime)
        setenv("LZSS_THREADS", value, 1);
    else
        SetEnvironmentVariableA("LZSS_THREADS", value);
}

int CoresIn(DWORD_PTR mask)
{
    int count = 0;
    for (; mask != 0; mask &= mask - 1)
        count++;
    return count;
}

TEST(WindowsThreadCount, WorkersFollowTheAffinityMaskUnlessLzssThreadsIsSet)
{
    const struct {
        DWORD_PTR mask;
        const char *lzss_threads;  // nullptr: unset
        SetBy set_by;
        int workers;
    } cases[] = {
        {0x1, nullptr, SetBy::kCRuntime, 0},  // one core: no split
        {0x3, nullptr, SetBy::kCRuntime, 2},
        {0x7, nullptr, SetBy::kCRuntime, 3},
        {0x1, "3", SetBy::kCRuntime, 3},
        {0x7, "1", SetBy::kCRuntime, 0},
        {0x3, "junk", SetBy::kCRuntime, 2},   // not a count: the mask holds
        {0x1, "3", SetBy::kWin32, 3},
        {0x7, "1", SetBy::kWin32, 0},
        {0x3, "junk", SetBy::kWin32, 2},
    };
    const std::string text = TextData(300000, 21);
    const std::vector<uint8_t> src(text.begin(), text.end());
    setenv("LZSS_SPLIT", "35,20000,8000,256", 1);
    for (const auto &c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + ", LZSS_THREADS " +
                     (c.lzss_threads ? c.lzss_threads : "unset") +
                     (c.set_by == SetBy::kWin32 ? " by SetEnvironmentVariableA" : " by _putenv"));
        ProcessAffinity affinity(c.mask);
        if (!affinity.set_ || CoresIn(affinity.mask_in_force()) != CoresIn(c.mask)) {
            GTEST_SKIP() << "this machine has fewer cores than the mask names, or no affinity masks";
        }
        SetLzssThreads(c.lzss_threads, c.set_by);
        FreshLibrary lib;
        lib.RegisterProgressEvent(CountThreads);
        std::vector<uint8_t> dst(src.size() + 4);
        uint32_t length = 0;
        const int before = ThreadsOfThisProcess();
        most_threads_seen = before;
        notifications = 0;
        lib.Encode(dst.data(), &length, src.data(), uint32_t(src.size()));
        lib.RegisterProgressEvent(nullptr);
        EXPECT_GT(length, 0u);
        EXPECT_EQ(most_threads_seen - before, c.workers);
    }
    SetLzssThreads(nullptr, SetBy::kCRuntime);
    unsetenv("LZSS_SPLIT");
}

}  // namespace
