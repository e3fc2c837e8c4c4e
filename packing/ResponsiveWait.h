// Long file work (a large read, a large write, the flush before a rename)
// keeps the calling thread from its front end for seconds. RunResponsively
// has that work done on a thread of its own while the calling thread
// calls keep_responsive every so often until the work is done: a window
// then goes on answering the window manager during it.
#pragma once

#include <functional>

using KeepResponsive = std::function<void()>;

// Runs work to its end and returns when it has ended. Without a
// keep_responsive, or when no thread can be started, work runs on the
// calling thread itself. keep_responsive is only ever called on the
// calling thread, and never after work has ended. errno after the call is
// what work left it at, on whichever thread it ran.
void RunResponsively(const KeepResponsive &keep_responsive, const std::function<void()> &work);
