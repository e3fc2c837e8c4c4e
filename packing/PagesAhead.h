// Fresh memory gets its pages from the kernel one fault at a time as it is
// first written, and a file's pages are cleared as they are first mapped.
// While the codec fills a large output from its start, PagesAhead has those
// faults taken on threads of their own, step by step from the start on, so
// that the codec mostly finds its pages there already. It writes nothing
// into the memory.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class PagesAhead {
public:
    // Below this size no thread is started.
    static constexpr size_t kWorthAThread = size_t{1} << 20;

    PagesAhead(uint8_t *start, size_t size);
    PagesAhead(const PagesAhead &) = delete;
    PagesAhead &operator=(const PagesAhead &) = delete;
    ~PagesAhead();  // stops the threads where they are

private:
    void TakePages();

    uintptr_t first_page_ = 0;
    uintptr_t end_ = 0;
    std::atomic<size_t> next_step_{0};
    std::atomic<bool> stop_{false};
    // Clearing a file's pages takes one thread about as long as decoding
    // them takes the codec; two keep ahead of it. Their places are kept
    // without allocating, so that a start can fail only as a thread's start.
    std::array<std::thread, 2> threads_;
};
