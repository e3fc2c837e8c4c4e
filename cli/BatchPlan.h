// How a batch of single files splits into runs that worker processes can
// take on at the same time and still write and print, byte for byte, what
// the batch run in one process in order does. The plans read the batch's
// own options, as the engine gets them: where decode writes, and whether an
// existing target is kept (its input then left unread).
#pragma once

#include "BatchOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Listed files first to end - 1, to be run in order by one process.
struct FileRun {
    size_t first = 0;
    size_t end = 0;
};

// The runs of the batch in the order of the list; empty when its files
// interact, so that it must run one at a time. An encode run starts at a
// file whose stream and ring cannot depend on the files before it; the
// files after it that are shorter, or that the engine refuses before they
// reach the codec, stay in its run: a short file is coded against the ring
// that the last codec call before it in the list left.
std::vector<FileRun> PlanEncodeRuns(const std::vector<std::string> &files, const BatchOptions &options);

struct DecodePlan {
    std::vector<FileRun> runs;
    uint64_t records = 0;         // records whose headers could be read
    uint64_t unpacked_bytes = 0;  // what they declare to unpack to
};

// A decode run is one packed file, unless a payload could decode to bytes
// that the calls before it left in the ring: then the batch stays whole. So
// it does when its records unpack to less than smallest_average_record
// bytes on average, found before the targets are compared.
DecodePlan PlanDecodeRuns(const std::vector<std::string> &files, const BatchOptions &options,
                          uint64_t smallest_average_record = 0);
