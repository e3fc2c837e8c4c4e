// A small seeded generator for the codec tests: the same numbers on every
// run and platform, so that a failing case can be found again by its seed.
#pragma once

#include <cstdint>

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    // 0 to n - 1; 0 when n is 0.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }

private:
    uint64_t state_;
};
