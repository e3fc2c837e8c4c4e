// tessel-cli -j: a batch of single packed files done by worker processes at
// the same time. The codec keeps its state per process, so each worker does
// its codec calls alone; what they log is printed by this process in the
// order of the list, so that the output, the files written and the exit
// status are those of the batch run one file after the other.
#pragma once

#include "BatchPlan.h"
#include "ConsoleFrontEnd.h"
#include "CoreShare.h"

#include <functional>
#include <string>
#include <vector>

enum class BatchKind { Encode, Decode };

struct ParallelBatch {
    BatchKind kind = BatchKind::Encode;
    int jobs = 0;  // at most this many workers; 0: one for each usable core
    const BatchOptions &options;  // the batch's own, which the plan reads
};

// Runs the batch on workers, each of which does run_batch over the files of
// its runs. Returns how many files failed, or -1 when the batch is to be run
// one at a time: one job or one run only, files that interact, or no worker
// to be had. The files a worker that ended had not finished are reported as
// failed, its temporary files removed, and the batch goes on without it.
int RunParallelBatch(const ParallelBatch &batch, const std::vector<std::string> &files, ConsoleFrontEnd &log,
                     const std::function<int(BatchFrontEnd &)> &run_batch);
