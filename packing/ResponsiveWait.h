// Long file work (a large read, a large write, the flush before a rename)
// keeps the calling thread from its front end for seconds. RunResponsively
// has that work done on a thread of its own while the calling thread
// calls keep_responsive every so often until the work is done: a window
// then goes on answering the window manager during it.
#pragma once

#include <functional>
#include <type_traits>

using KeepResponsive = std::function<void()>;

// The work to run, taken by reference: handing it over allocates nothing,
// so that work which must go on when memory runs short can still be
// handed over. The work has to outlive the call it is given to.
class WorkToRun {
public:
    template <class Work, class = std::enable_if_t<!std::is_same_v<std::decay_t<Work>, WorkToRun>>>
    WorkToRun(Work &&work)
        : work_(&work), run_([](const void *w) { (*static_cast<const std::remove_reference_t<Work> *>(w))(); })
    {
    }

    void operator()() const { run_(work_); }

private:
    const void *work_;
    void (*run_)(const void *);
};

// Runs work to its end and returns when it has ended. Without a
// keep_responsive, or when no thread can be started (no thread or no
// memory left for one), work runs on the calling thread itself.
// keep_responsive is only ever called on the calling thread, and never
// after work has ended. errno after the call is what work left it at, on
// whichever thread it ran.
void RunResponsively(const KeepResponsive &keep_responsive, WorkToRun work);
