/*
 * Builds and recognises temporary file names that carry a process id. Both directions share
 * ProcessPart and the same start and end, so they must change together.
 */
#include "TemporaryName.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace {

constexpr char kStart[] = ".tessel-";
constexpr char kEnd[] = ".tmp";
constexpr size_t kDigits = 16;

std::string ProcessPart(pid_t pid)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(pid));
    return digits;
}

}  // namespace

std::string TemporaryName(pid_t pid, uint32_t unique)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%s%08x%s", kStart, ProcessPart(pid).c_str(), static_cast<unsigned>(unique),
                  kEnd);
    return name;
}

std::string NewTemporaryName(pid_t pid)
{
    // One generator serves all threads; drawing a number changes its state, hence the lock.
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    std::lock_guard<std::mutex> hold(lock);
    return TemporaryName(pid, static_cast<uint32_t>(random()));
}

bool IsTemporaryOf(const std::string &name, pid_t pid)
{
    const std::string start = kStart + ProcessPart(pid);
    // 8 + 16 + 4 = 28 characters; each - 1 drops a terminating null.
    const size_t length = sizeof kStart - 1 + kDigits + sizeof kEnd - 1;
    if (name.size() != length || name.compare(0, start.size(), start) != 0 ||
        name.compare(length - (sizeof kEnd - 1), std::string::npos, kEnd) != 0)
        return false;
    // The pid digits matched above, leaving the last eight; uppercase fails, since %08x writes
    // lowercase.
    for (size_t at = start.size(); at < length - (sizeof kEnd - 1); at++)
        if (std::string("0123456789abcdef").find(name[at]) == std::string::npos)
            return false;
    return true;
}
