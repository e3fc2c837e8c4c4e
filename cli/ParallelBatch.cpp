#include "ParallelBatch.h"

#include "LZSSDLL.h"
#include "ListWindow.h"
#include "StreamBounds.h"
#include "WorkerPool.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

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
        struct stat info;
        if (stat(packed.c_str(), &info) == 0 && info.st_size > 0)
            most += MaxExpansion(info.st_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(info.st_size));
    }
    return most < packed_files.size() * kSmallestRecordWorthAJob;
}

// The runs of the batch; none when it is better run one file at a time.
std::vector<FileRun> PlanRuns(const ParallelBatch &batch, const std::vector<std::string> &files)
{
    if (batch.kind == BatchKind::Encode)
        return PlanEncodeRuns(files, batch.plan);
    if (TooSmallForJobs(files))
        return {};
    return PlanDecodeRuns(files, batch.plan, kSmallestRecordWorthAJob).runs;
}

// The codec's own encoder threads: each worker gets its share of the cores,
// the first ones one more while any are left over, unless the user set it.
void GiveThreadShare(int worker, int workers)
{
    if (std::getenv("LZSS_THREADS") != nullptr)
        return;
    int cores = UsableCores();
    int share = cores / workers + (worker < cores % workers ? 1 : 0);
    setenv("LZSS_THREADS", std::to_string(share < 1 ? 1 : share).c_str(), 1);
}

std::vector<std::string> FilesOf(const std::vector<std::string> &files, const FileRun &run)
{
    return std::vector<std::string>(files.begin() + static_cast<long>(run.first),
                                    files.begin() + static_cast<long>(run.end));
}

// Ends this process as the worker ended: by its signal, or with status 2.
[[noreturn]] void EndLikeLostWorker(int status)
{
    std::fflush(stdout);
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    std::fputs("tessel-cli: a worker process ended before its files were done\n", stderr);
    std::exit(2);
}

}  // namespace

int UsableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    int count = CPU_COUNT(&cores);
    return count < 1 ? 1 : count;
}

int RunParallelBatch(const ParallelBatch &batch, const std::vector<std::string> &files, ConsoleWindow &log,
                     const std::function<int(PackWindow &)> &run_batch)
{
    int jobs = batch.jobs > 0 ? batch.jobs : UsableCores();
    if (jobs < 2 || files.size() < 2)
        return -1;
    std::vector<FileRun> runs = PlanRuns(batch, files);
    if (runs.size() < 2)
        return -1;
    int workers = jobs < static_cast<int>(runs.size()) ? jobs : static_cast<int>(runs.size());
    int failed = 0;
    PoolWork work;
    work.prepare = [&](int worker) {
        // A worker draws nothing; the parent counts the files done.
        CodecEntries.RegisterProgressEvent(nullptr);
        GiveThreadShare(worker, workers);
    };
    work.run = [&](uint32_t run) {
        ListWindow kept(FilesOf(files, runs[run]));
        RunReport report;
        report.run = run;
        report.failures = run_batch(kept);
        report.lines = std::move(kept.log);
        return report;
    };
    work.deliver = [&](const RunReport &report) {
        for (const std::string &line : report.lines)
            log.AddLog(line);
        failed += report.failures;
        log.ShowFilesDone(runs[report.run].end, files.size());
    };
    PoolOutcome outcome = RunOnWorkers(static_cast<uint32_t>(runs.size()), workers, work);
    log.ClearSelection();
    if (outcome.end == PoolOutcome::WorkerLost)
        EndLikeLostWorker(outcome.lost_status);
    return outcome.end == PoolOutcome::Done ? failed : -1;
}
