#include "ParallelBatch.h"

#include "BatchRuns.h"
#include "LZSSDLL.h"
#include "LostWorker.h"
#include "PathFacts.h"
#include "RingReplay.h"
#include "StreamBounds.h"
#include "WorkerFrontEnd.h"
#include "WorkerPool.h"
#include "WorkerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Decoding is so fast that below this much output per record the files'
// creation and renaming set the pace; those go one at a time within a
// folder, and jobs that contend for them only slow each other down.
constexpr uint64_t kSmallestRecordWorthAJob = 128 << 10;

// True when the packed files are too small to hold records worth a job even
// if each held one record of the most a stream of its size can expand to;
// their headers need not be read then.
bool TooSmallForJobs(const std::vector<std::string> &packed_files)
{
    uint64_t most = 0;
    for (const std::string &packed : packed_files) {
        PathFacts facts;
        if (FactsOfPath(packed, true, facts) && facts.size > 0)
            most += MaxExpansion(facts.size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(facts.size));
    }
    return most < packed_files.size() * kSmallestRecordWorthAJob;
}

// The runs of the batch; none when it is better run one file at a time.
std::vector<FileRun> PlanRuns(const ParallelBatch &batch, const std::vector<std::string> &files)
{
    if (batch.kind == BatchKind::Encode)
        return PlanEncodeRuns(files, batch.options);
    if (TooSmallForJobs(files))
        return {};
    return PlanDecodeRuns(files, batch.options, kSmallestRecordWorthAJob).runs;
}

// The codec's own encoder threads: each worker gets its share of the cores,
// the first ones one more while any are left over, unless the user set it.
void GiveThreadShare(int worker, int workers)
{
    if (std::getenv("LZSS_THREADS") != nullptr)
        return;
    int cores = UsableCores();
    int share = cores / workers + (worker < cores % workers ? 1 : 0);
    SetCodecThreads(share < 1 ? 1 : share);
}

std::vector<std::string> FilesOf(const std::vector<std::string> &files, size_t first, size_t end)
{
    return std::vector<std::string>(files.begin() + static_cast<long>(first), files.begin() + static_cast<long>(end));
}

// The bytes each run reads, as the files stand now: large runs are spread
// over the workers.
std::vector<uint64_t> BytesOfRuns(const std::vector<std::string> &files, const std::vector<FileRun> &runs)
{
    std::vector<uint64_t> bytes;
    for (const FileRun &run : runs) {
        uint64_t sum = 0;
        for (size_t i = run.first; i < run.end; i++) {
            PathFacts facts;
            if (FactsOfPath(files[i], true, facts) && facts.regular)
                sum += static_cast<uint64_t>(facts.size);
        }
        bytes.push_back(sum);
    }
    return bytes;
}

}  // namespace

int RunParallelBatch(const ParallelBatch &batch, const std::vector<std::string> &listed, ConsoleFrontEnd &log,
                     const std::function<int(BatchFrontEnd &)> &run_batch)
{
    // A worker started anew works from what its parent planned, which it is
    // told: it plans nothing of its own, so that the files it sees now
    // (outputs that other workers have made among them) change nothing.
    Channel parent = -1;
    int index = 0;
    const bool started_as_worker = ThisProgramIsAWorker(parent, index);
    BatchRuns plan;
    if (!started_as_worker) {
        int jobs = batch.jobs > 0 ? batch.jobs : UsableCores();
        if (jobs < 2 || listed.size() < 2)
            return -1;
        plan.runs = PlanRuns(batch, listed);
        if (plan.runs.size() < 2)
            return -1;
        plan.files = listed;
        plan.workers = jobs < static_cast<int>(plan.runs.size()) ? jobs : static_cast<int>(plan.runs.size());
    }
    const std::vector<std::string> &files = plan.files;
    const std::vector<FileRun> &runs = plan.runs;
    int failed = 0;
    PoolWork work;
    if (!started_as_worker) {
        work.run_bytes = BytesOfRuns(files, runs);
        if (!WorkersAreCopies())
            work.plan = PackBatchRuns(plan);
    }
    work.adopt = [&](const std::string &bytes) {
        std::optional<BatchRuns> told = UnpackBatchRuns(bytes);
        if (!told)
            LeaveWorker(1);
        plan = std::move(*told);
    };
    work.prepare = [&](int worker) {
        // A worker draws nothing; the parent counts the files done.
        CodecEntries.RegisterProgressEvent(nullptr);
        GiveThreadShare(worker, plan.workers);
        if (batch.kind == BatchKind::Encode)
            RingReplay::Install(CodecEntries);
    };
    if (batch.kind == BatchKind::Encode)
        work.fold = RingReplay::Fold;
    auto files_of_run = [&](uint32_t run, uint32_t done) {
        return UnfinishedFiles{batch.kind == BatchKind::Encode,
                               FilesOf(files, runs[run].first + done, runs[run].end), batch.options};
    };
    // The folders of the runs out with workers, held until each run's last
    // part is in.
    std::map<uint32_t, HandedRun> handed;
    work.handing = [&](uint32_t run) { handed[run] = HandedRun(files_of_run(run, 0)); };
    work.done = [&](uint32_t run) { handed.erase(run); };
    work.run = [&](uint32_t run, const SendPart &send, const AskCarry &ask) {
        auto hand_on = [&](std::vector<ReportLine> lines, uint32_t files_done) {
            RunReport part;
            part.files = files_done;
            part.lines = std::move(lines);
            send(part);
        };
        WorkerFrontEnd kept(FilesOf(files, runs[run].first, runs[run].end), batch.kind == BatchKind::Decode,
                              hand_on);
        RunReport last;
        RingReplay::BeginRun(ask);
        last.failures = run_batch(kept);
        last.carry = RingReplay::EndRun();
        last.files = kept.FilesKept();
        last.lines = kept.TakeLines();
        return last;
    };
    size_t files_done = 0;
    work.deliver = [&](const RunReport &part) {
        for (const ReportLine &line : part.lines) {
            if (line.failure)
                log.AddFailure(line.text);
            else
                log.AddLog(line.text);
        }
        failed += part.failures;
        files_done += part.files;
        log.ShowFilesDone(files_done, files.size());
    };
    work.lost = [&](uint32_t run, uint32_t files_done_in_run, pid_t pid) {
        return ReportLostFiles(files_of_run(run, files_done_in_run), pid, handed[run]);
    };
    PoolOutcome outcome = RunOnWorkers(static_cast<uint32_t>(runs.size()), plan.workers, work);
    log.ClearSelection();
    return outcome.end == PoolOutcome::Done ? failed : -1;
}
