// Starting a helper thread fails when the process may have no more threads
// (std::system_error) or when memory runs short for the thread's stack or
// state (std::bad_alloc). Work that a helper would only speed up is then
// done without it, so the failure is an answer, not an exception.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <utility>

// Starts body on thread, which must not be running; false when it cannot.
template <class Body>
bool TryStartThread(std::thread &thread, Body &&body)
{
    try {
        thread = std::thread(std::forward<Body>(body));
        return true;
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    return false;
}
