// Helpers of the tests that watch the program from outside, on an X server
// or under a Wayland compositor: waiting for what it does, and an input
// slow enough to pack that a batch lasts a couple of seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

// Polls the condition until it holds or the seconds have passed; false then.
template <typename Condition> inline bool WaitFor(Condition condition, int seconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Words in a random order: a one-thread encode of 40 MiB of them takes
// about two seconds.
inline std::string SlowInput(size_t size, uint32_t seed)
{
    static const char *const words[] = {"packer ", "window ", "gauge ", "file ", "batch ", "the ", "tessel ", "codec "};
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += words[random() % 8];
        text += char('0' + random() % 10);
    }
    return text;
}
