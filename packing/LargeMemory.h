// Memory for a whole file or record, taken from the system in the way that
// costs it least to fill once from the start (posix/ and win32/).
#pragma once

#include <cstddef>

// Below this size a buffer comes from malloc.
constexpr size_t kLargeMemory = size_t{2} << 20;

// At least size bytes, not zeroed; nullptr when they cannot be had.
void *AllocateLarge(size_t size);

// Gives back what AllocateLarge gave; nullptr is ignored.
void ReleaseLarge(void *bytes);
