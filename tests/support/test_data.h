// Generated data of the kinds users pack, the same for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Words and line breaks, which compress well.
std::string TextData(size_t size, uint32_t seed = 1);
// Random bytes, which do not compress at all and are stored raw.
std::string NoiseData(size_t size, uint32_t seed = 1);
// Runs of a few byte values, as in simple images.
std::string RunsData(size_t size, uint32_t seed = 1);
// Random choices between two byte values: every string is new, and trees
// built from different starts never grow alike.
std::string TwoSymbolData(size_t size, uint32_t seed = 1);
// Bytes over the alphabet "ab ": as a short input's predecessor, the ring
// it leaves changes the match positions of some short inputs over it.
std::string ScatterData(size_t size, uint32_t seed = 1);
// A random block of the given length, repeated.
std::string PeriodicData(size_t size, size_t period, uint32_t seed = 1);
