// Fresh memory gets its pages from the kernel one fault at a time as it is
// first written. While the codec fills a large output from its start,
// PagesAhead has those faults taken on a thread of its own, from the start
// on, so that the codec mostly finds its pages there already. It writes
// nothing into the memory.
#pragma once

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
    ~PagesAhead();  // stops the thread where it is

private:
    void TakePages(uint8_t *start, size_t size);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
