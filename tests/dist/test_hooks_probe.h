// Whether a tessel-cli obeys the test hooks that only the tests' own build
// may have: TESSEL_TEST_KILL_WRITING and TESSEL_TEST_HOLD_STEPS.
#pragma once

#include <filesystem>
#include <string>

// Runs the program on a small file with both hooks' variables set. Empty
// when it ignored them (packed the file, exited 0, held at no step);
// otherwise what it did.
std::string TestHooksObeyed(const std::filesystem::path &program);
