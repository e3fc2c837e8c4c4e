// The files of this system that the benchmark packs beside its corpus: the
// fixed data set of files every Debian system has, and the programs and
// libraries of the system's folders that the threads and end-to-end
// sections mix into their inputs.
#pragma once

#include "bench_context.h"

#include <filesystem>
#include <string>
#include <vector>

// The benchmark's second data set: the kinds users pack most (programs,
// shared libraries, licence texts, C headers, Unicode tables), chosen once
// so that runs stay comparable.
struct SystemSet {
    std::vector<BenchFile> files;
    std::vector<std::string> missing;  // listed paths this system lacks
};

SystemSet ReadSystemSet();

// The folder of the system's shared libraries (/usr/lib/x86_64-linux-gnu on
// Debian for amd64): the one the C++ library this program runs with was
// loaded from.
std::filesystem::path SystemLibraryFolder();

// The regular files of under 4 MiB (symbolic links left out) in /usr/bin
// and the library folder, and in every folder under each of trees, in name
// order.
std::vector<std::filesystem::path> SystemFilePaths(const std::vector<std::filesystem::path> &trees = {});
