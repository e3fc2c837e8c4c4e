// The stored_name fuzz target's entry, built into the plain test suite
// under a name of its own.
#define LLVMFuzzerTestOneInput StoredNameOneInput
#include "stored_name_fuzzer.cpp"
