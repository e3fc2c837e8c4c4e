// Whether the files of a batch can touch each other: a target of one listed
// file that is another listed file, or the target of another one. Run in
// order, a later file would see what an earlier one did; run at the same
// time, it might not.
#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class BatchInteraction {
public:
    void AddInput(size_t owner, const std::string &path);

    // Judges the target against the inputs and targets of other owners
    // already added, then adds it.
    void AddTarget(size_t owner, const std::string &path);

    bool Found() const { return found_; }

private:
    static constexpr size_t kManyOwners = static_cast<size_t>(-1);

    bool HeldByOther(const std::unordered_map<std::string, size_t> &keys, const std::string &key,
                     size_t owner) const;
    static void Hold(std::unordered_map<std::string, size_t> &keys, const std::string &key, size_t owner);

    FileIdentity identity_;
    std::unordered_map<std::string, size_t> inputs_;
    std::unordered_map<std::string, size_t> targets_;
    bool found_ = false;
};
