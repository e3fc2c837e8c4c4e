// Independent one-thread encodes of one input started at the same moment,
// each in a process of its own (the coder keeps one state per process): what
// the machine gives T cores that share nothing, the ceiling for coding one
// input on T threads.
#pragma once

#include <cstdint>
#include <vector>

// Seconds from the start of `count` one-thread encodes of src, side by side,
// to the end of the last; a negative number when one of them failed.
double SideBySideSeconds(const std::vector<uint8_t> &src, int count);
