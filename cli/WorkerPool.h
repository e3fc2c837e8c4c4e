// Numbered runs of work done by worker processes of this one
// (WorkerProcess.h). Each worker takes run numbers over its channel, does
// the work and sends back its report in parts, one as each file is done;
// the parts are handed over in the order of the run numbers, each as soon as it and all before it are
// there. Every worker gets a run before any gets a second, and a worker is
// handed runs ahead of its own only while those are small. A worker that
// ends before its runs are done is reported through `lost` for the run it
// was working on, and the runs it had not begun go to the other workers. A
// worker ends with its parent.
//
// Each run's last part may carry what it leaves for the runs after it; the
// parent folds the carries in run order, and a worker in the middle of a
// run can ask for what all runs before it left. It waits for the answer
// until those runs are done; the answer is none once one of them was lost.
#pragma once

#include "RunReport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct PoolOutcome {
    enum End { Done, NoWorker } end = Done;
};

using SendPart = std::function<void(const RunReport &)>;
// What the runs before the worker's run left, folded; none when not known.
using AskCarry = std::function<std::optional<std::string>()>;

struct PoolWork {
    std::vector<uint64_t> run_bytes;  // how much each run has to do; none: every run is small
    // What a worker started anew must be told of the batch, which a copy of
    // this process knows: sent to it first, and handed to adopt in it.
    std::string plan;
    std::function<void(const std::string &plan)> adopt;
    std::function<void(int worker)> prepare;  // once in each worker, before its first run
    std::function<void(uint32_t run)> handing;  // in the parent, as the run is handed to a worker
    std::function<void(uint32_t run)> done;     // in the parent, once the run's last part is in
    // In a worker: does the run, sending a part of its report through send
    // as each of its files is done, and returns the last part.
    std::function<RunReport(uint32_t run, const SendPart &send, const AskCarry &ask)> run;
    std::function<void(const RunReport &)> deliver;  // in the parent, in the order of the runs
    // In the parent: the last part of a run whose worker pid ended after
    // files_done of its files, while that process is dead but not yet
    // waited for (its id cannot be taken by another process yet); pid is -1
    // for a run no worker could be found for.
    std::function<RunReport(uint32_t run, uint32_t files_done, pid_t pid)> lost;
    // In the parent: what the runs up to one leave, from what those before
    // it left (empty before the first run) and its carry; unset: the carry
    // of the last run that had one.
    std::function<std::string(const std::string &before, const std::string &carry)> fold;
};

// Nothing has been run when no worker could be started. In a program
// started as a worker, serves the parent's runs and ends the program.
PoolOutcome RunOnWorkers(uint32_t run_count, int worker_count, const PoolWork &work);
