#include "ResponsiveWait.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Well inside the second a window manager gives a window to answer; the
// window itself redraws at most every 100 ms whatever this asks.
constexpr std::chrono::milliseconds kKeepEvery{50};

}  // namespace

void RunResponsively(const KeepResponsive &keep_responsive, const std::function<void()> &work)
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
    try {
        worker = std::thread([&] {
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
    } catch (const std::system_error &) {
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
