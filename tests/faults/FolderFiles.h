// Files and folders for the fault tests: a snapshot of everything under a
// folder, and generated data of the kinds users pack.
#pragma once

#include "file_bytes.h"
#include "temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using Bytes = std::string;

// Every entry under folder by its path relative to folder: a file's
// contents, "<folder>" for a folder, "-> TARGET" for a symbolic link.
using Snapshot = std::map<std::string, Bytes>;
Snapshot TakeSnapshot(const fs::path &folder);

// What differs between two snapshots, one line per entry; empty when equal.
std::string Differences(const Snapshot &before, const Snapshot &after);

// Words and line breaks, which compress well.
Bytes TextData(size_t size, uint32_t seed);
// Random bytes, which do not compress at all and are stored raw.
Bytes NoiseData(size_t size, uint32_t seed);
// Runs of a few byte values, as in simple images.
Bytes RunsData(size_t size, uint32_t seed);
