/*
 * Fills a string from a generator seeded afresh on each call, so calls share no state. Where whole
 * pieces are appended, the surplus is cut off, leaving exactly size bytes.
 */
#include "test_data.h"

#include <iterator>
#include <random>

using Bytes = std::string;

Bytes TextData(size_t size, uint32_t seed)
{
    static const char *words[] = {"tessel ", "packs ", "the ", "files ", "dropped ", "on ",
                                  "its ", "window\n", "into ", "records ", "of ", "LZSS "};
    // The standard fixes this engine's sequence but not its distributions' results, hence the
    // plain % below.
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size + 16);
    while (out.size() < size)
        out += words[random() % std::size(words)];
    out.resize(size);
    return out;
}

Bytes NoiseData(size_t size, uint32_t seed)
{
    std::mt19937_64 random(seed);
    Bytes out(size, '\0');
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word = random();
        // Low byte first on any machine; for size 10 the second word gives two bytes.
        for (size_t k = 0; k < 8 && i + k < size; k++)
            out[i + k] = static_cast<char>(word >> (8 * k));
    }
    return out;
}

Bytes RunsData(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size + 64);
    while (out.size() < size)
        out.append(1 + random() % 60, static_cast<char>(random() % 5 * 50));
    out.resize(size);
    return out;
}

Bytes ScatterData(size_t size, uint32_t seed)
{
    Bytes out;
    for (uint32_t state = seed * 2654435761u + 7; out.size() < size;) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the choice uses bit 16 upwards.
        out += "ab "[(state >> 16) % 3];
    }
    return out;
}

Bytes TwoSymbolData(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(size, '\0');
    for (char &byte : out)
        byte = (random() & 1) != 0 ? 'b' : 'a';
    return out;
}

Bytes PeriodicData(size_t size, size_t period, uint32_t seed)
{
    const Bytes block = NoiseData(period, seed);
    Bytes out;
    out.reserve(size + period);
    // Needs a nonzero period to grow; size 10 with period 4 appends 12 bytes, then drops 2.
    while (out.size() < size)
        out += block;
    out.resize(size);
    return out;
}
