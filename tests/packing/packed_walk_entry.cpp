// The packed_walk fuzz target's entry, built into the plain test suite
// under a name of its own.
#define LLVMFuzzerTestOneInput PackedWalkOneInput
#include "packed_walk_fuzzer.cpp"
