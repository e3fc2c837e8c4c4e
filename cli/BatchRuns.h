// What every worker of a batch works from: the files, the runs over them
// and how many workers share the cores; and that as the bytes that tell it
// to a worker started anew, which has no copy of its parent's memory.
#pragma once

#include "BatchPlan.h"

#include <optional>
#include <string>
#include <vector>

struct BatchRuns {
    std::vector<std::string> files;
    std::vector<FileRun> runs;
    int workers = 0;
};

std::string PackBatchRuns(const BatchRuns &batch);
// None when the bytes are not what PackBatchRuns makes.
std::optional<BatchRuns> UnpackBatchRuns(const std::string &bytes);
