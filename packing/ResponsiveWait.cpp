#include "ResponsiveWait.h"

#include "ThreadStart.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Well inside the second a window manager gives a window to answer; the
// window itself redraws at most every 100 ms whatever this asks.
constexpr std::chrono::milliseconds kKeepEvery{50};

}  // namespace

void RunResponsively(const KeepResponsive &keep_responsive, WorkToRun work)
{
    if (!keep_responsive) {
        work();
        return;
    }
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    int work_errno = 0;
    std::exception_ptr thrown;
    std::thread worker;
    bool started = TryStartThread(worker, [&] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        work_errno = errno;
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        ended.notify_one();
    });
    if (!started) {
        work();
        return;
    }
    std::unique_lock<std::mutex> hold(lock);
    while (!ended.wait_for(hold, kKeepEvery, [&] { return done; })) {
        hold.unlock();
        keep_responsive();
        hold.lock();
    }
    hold.unlock();
    worker.join();
    // The reason a failed file call of the work left is the caller's.
    errno = work_errno;
    if (thrown)
        std::rethrow_exception(thrown);
}
