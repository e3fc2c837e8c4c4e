// Files and folders for the fault tests: a snapshot of everything under a
// folder.
#pragma once

#include "file_bytes.h"
#include "temp_folder.h"
#include "test_data.h"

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
