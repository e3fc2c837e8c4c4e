// What the planning of a batch looks at under a path before anything is
// opened: the kind of file, its size, which file it is, whether this
// process may read it, and how its name counts among the names of a folder.
#pragma once

#include <cstdint>
#include <string>

struct PathFacts {
    bool regular = false;
    int64_t size = 0;
    std::string identity;  // equal for one file
};

// False when nothing can be looked at under the path.
bool FactsOfPath(const std::string &path, bool follow_links, PathFacts &facts);

bool ReadableByThisProcess(const std::string &path);

// The name as its folder tells names apart: two names with one key are one
// entry (on Windows, names that differ only in case).
std::string NameKey(const std::string &name);
