// The decode_faults fuzz target's entry, built into the plain test suite
// under a name of its own.
#define LLVMFuzzerTestOneInput DecodeFaultsOneInput
#include "decode_faults_fuzzer.cpp"
