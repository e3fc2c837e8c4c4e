// Numbered runs of work done by worker processes forked from this one. Each
// worker takes run numbers over a socket, does the work and sends back its
// report; the reports are handed over in the order of the run numbers, each
// as soon as it and all before it are there. A worker ends with its parent.
#pragma once

#include "RunReport.h"

#include <cstdint>
#include <functional>

struct PoolOutcome {
    enum End { Done, NoWorker, WorkerLost } end = Done;
    int lost_status = 0;  // the wait status of a worker that ended before its runs were done
};

struct PoolWork {
    std::function<void(int worker)> prepare;  // once in each worker, before its first run
    std::function<RunReport(uint32_t run)> run;
    std::function<void(const RunReport &)> deliver;  // in the parent, in the order of the runs
};

// Nothing has been run when no worker could be started.
PoolOutcome RunOnWorkers(uint32_t run_count, int worker_count, const PoolWork &work);
