// The benchmark's second data set: files that every Debian system has, the
// kinds users pack most (programs, shared libraries, licence texts, C
// headers, Unicode tables), chosen once so that runs stay comparable.
#pragma once

#include "bench_context.h"

#include <string>
#include <vector>

struct SystemSet {
    std::vector<BenchFile> files;
    std::vector<std::string> missing;  // listed paths this system lacks
};

SystemSet ReadSystemSet();
