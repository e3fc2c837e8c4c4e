// What unpacking a packed file must give, worked out straight from the
// record layout (byte offsets, not the engine's header structure) and the
// plain reference coder: the records written, in order, whether the walk
// ended on a refused or unreadable record, and how many records it passed
// over because one of their name was written before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ReferenceRecord {
    std::string name;
    std::string contents;
};

struct ReferenceOutcome {
    std::vector<ReferenceRecord> written;
    bool failed = false;
    int refused = 0;
};

ReferenceOutcome ReferenceUnpack(const uint8_t *packed, size_t size);
