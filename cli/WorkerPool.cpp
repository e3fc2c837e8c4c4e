#include "WorkerPool.h"

#include "WorkerProcess.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs a worker may hold: the one it works on and those handed ahead, so
// that it never waits for the parent between two small files. Runs are
// handed ahead only while what the worker holds is less than
// kBytesHeldAhead: large runs go one to each worker, so that every worker
// has work while any is left to hand out.
constexpr size_t kRunsAhead = 2;
constexpr uint64_t kBytesHeldAhead = 1 << 20;

struct Worker {
    WorkerProcess process;
    std::deque<uint32_t> runs;  // handed to it, in order; it works on the first
    bool told_all = false;
    bool ended = false;
    bool asking = false;  // waits for the carry of the runs before its first
    std::string received;
};

// Among the run numbers the parent sends: an answer to the worker's ask
// follows; there are no more runs. The parent's end stays open for the
// answers, so that the end of the runs is said, not shown by a shutdown.
constexpr uint32_t kCarryAnswer = UINT32_MAX;
constexpr uint32_t kNoMoreRuns = UINT32_MAX - 1;

// A worker's end of its channel: the run numbers the parent hands it, and
// the answers to its asks, which run numbers sent meanwhile may precede.
class ParentLink {
public:
    explicit ParentLink(Channel channel) : channel_(channel) {}

    // False at the end of the parent's runs, or when it is gone.
    bool NextRun(uint32_t &run)
    {
        if (!early_runs_.empty()) {
            run = early_runs_.front();
            early_runs_.pop_front();
        } else if (!ReceiveAll(channel_, &run, sizeof run)) {
            return false;
        }
        return run != kNoMoreRuns && run != kCarryAnswer;
    }

    void Send(const RunReport &part)
    {
        std::string message = PackReport(part);
        if (!SendAll(channel_, message.data(), message.size()))
            LeaveWorker(1);
    }

    std::optional<std::string> Ask(uint32_t run)
    {
        RunReport ask;
        ask.run = run;
        ask.asks_carry = true;
        Send(ask);
        for (uint32_t number = 0;;) {
            if (!ReceiveAll(channel_, &number, sizeof number))
                LeaveWorker(1);
            if (number != kCarryAnswer) {
                early_runs_.push_back(number);
                continue;
            }
            uint32_t known = 0, size = 0;
            if (!ReceiveAll(channel_, &known, sizeof known) || !ReceiveAll(channel_, &size, sizeof size))
                LeaveWorker(1);
            std::string carry(size, '\0');
            if (!ReceiveAll(channel_, carry.data(), size))
                LeaveWorker(1);
            return known ? std::optional<std::string>(std::move(carry)) : std::nullopt;
        }
    }

private:
    Channel channel_;
    std::deque<uint32_t> early_runs_;
};

// What a worker started anew is told first: the plan, as its size and
// its bytes.
std::string ReceivePlan(Channel channel)
{
    uint32_t size = 0;
    if (!ReceiveAll(channel, &size, sizeof size))
        LeaveWorker(1);
    std::string plan(size, '\0');
    if (!ReceiveAll(channel, plan.data(), size))
        LeaveWorker(1);
    return plan;
}

[[noreturn]] void ServeRuns(Channel channel, int index, const PoolWork &work)
{
    if (!WorkersAreCopies())
        work.adopt(ReceivePlan(channel));
    work.prepare(index);
    ParentLink link(channel);
    uint32_t run = 0;
    while (link.NextRun(run)) {
        SendPart send = [&](const RunReport &part) {
            RunReport numbered = part;
            numbered.run = run;
            link.Send(numbered);
        };
        AskCarry ask = [&] { return link.Ask(run); };
        RunReport last = work.run(run, send, ask);
        last.complete = true;
        send(last);
    }
    LeaveWorker(0);
}

bool StartWorker(std::vector<Worker> &workers, const PoolWork &work)
{
    const int index = static_cast<int>(workers.size());
    Worker started;
    auto serve = [&](Channel channel) { ServeRuns(channel, index, work); };
    if (!StartWorkerProcess(index, serve, started.process))
        return false;
    if (!WorkersAreCopies()) {
        // A worker that is gone before it is told is found lost as the
        // parent reads its channel.
        const uint32_t size = static_cast<uint32_t>(work.plan.size());
        if (SendAll(started.process.channel, &size, sizeof size))
            SendAll(started.process.channel, work.plan.data(), work.plan.size());
    }
    workers.push_back(started);
    return true;
}

class Pool {
public:
    Pool(uint32_t run_count, const PoolWork &work)
        : work_(work), parts_(run_count), complete_(run_count, false), files_done_(run_count, 0)
    {
        for (uint32_t run = 0; run < run_count; run++)
            pending_.push_back(run);
    }

    bool Start(int worker_count)
    {
        for (int i = 0; i < worker_count && StartWorker(workers_, work_); i++) {
        }
        return !workers_.empty();
    }

    PoolOutcome Run()
    {
        while (delivered_ < parts_.size()) {
            HandOutRuns();
            ReceiveReports();
            DeliverInOrder();
            AnswerAsks();
        }
        EndWorkers();
        return {PoolOutcome::Done};
    }

private:
    void HandOutRuns()
    {
        if (!pending_.empty() && !AnyWorkerTakesRuns())
            Replace();
        // One run to each worker that holds none, first; then runs ahead.
        HandOut([](const Worker &worker) { return worker.runs.empty(); });
        HandOut([&](const Worker &worker) {
            return worker.runs.size() < kRunsAhead && BytesHeld(worker) < kBytesHeldAhead;
        });
        for (Worker &worker : workers_) {
            if (pending_.empty() && !worker.ended && !worker.told_all) {
                worker.told_all = true;
                if (!SendAll(worker.process.channel, &kNoMoreRuns, sizeof kNoMoreRuns))
                    Lose(worker);
            }
        }
    }

    // One pending run to each worker that takes runs and wants one.
    template <class Wants>
    void HandOut(const Wants &wants)
    {
        for (Worker &worker : workers_) {
            if (pending_.empty())
                return;
            if (worker.ended || worker.told_all || !wants(worker))
                continue;
            uint32_t run = pending_.front();
            if (work_.handing)
                work_.handing(run);
            if (!SendAll(worker.process.channel, &run, sizeof run)) {
                Lose(worker);
                continue;
            }
            pending_.pop_front();
            worker.runs.push_back(run);
        }
    }

    uint64_t BytesHeld(const Worker &worker) const
    {
        uint64_t held = 0;
        for (uint32_t run : worker.runs)
            held += run < work_.run_bytes.size() ? work_.run_bytes[run] : 0;
        return held;
    }

    bool AnyWorkerTakesRuns() const
    {
        for (const Worker &worker : workers_)
            if (!worker.ended && !worker.told_all)
                return true;
        return false;
    }

    // Runs a lost worker had not begun wait, and no worker can take them: a
    // new one does, or when none can be started, they are given up.
    void Replace()
    {
        if (StartWorker(workers_, work_))
            return;
        for (uint32_t run : pending_) {
            first_lost_ = std::min(first_lost_, run);
            Finish(run, work_.lost(run, 0, -1));
        }
        pending_.clear();
    }

    void ReceiveReports()
    {
        std::vector<Channel> waiting;
        std::vector<size_t> index;
        for (size_t i = 0; i < workers_.size(); i++) {
            if (!workers_[i].ended) {
                waiting.push_back(workers_[i].process.channel);
                index.push_back(i);
            }
        }
        for (size_t readable : ReadableChannels(waiting))
            Receive(workers_[index[readable]]);
    }

    void Receive(Worker &worker)
    {
        char piece[65536];
        int64_t got = ReceiveSome(worker.process.channel, piece, sizeof piece);
        if (got < 0) {
            Lose(worker);
            return;
        }
        if (got == 0) {
            if (worker.runs.empty())
                End(worker);
            else
                Lose(worker);
            return;
        }
        worker.received.append(piece, static_cast<size_t>(got));
        if (!TakeParts(worker))
            Lose(worker, false);
    }

    // Files the parts received whole; false when the worker sent what it
    // could not have: a malformed message, or one for a run it does not
    // work on.
    bool TakeParts(Worker &worker)
    {
        bool malformed = false;
        while (std::optional<RunReport> part = TakeReport(worker.received, malformed)) {
            if (worker.runs.empty() || part->run != worker.runs.front() || worker.asking)
                return false;
            if (part->asks_carry) {
                worker.asking = true;
                continue;
            }
            uint32_t run = part->run;
            files_done_[run] += part->files;
            if (part->complete)
                worker.runs.pop_front();
            Finish(run, std::move(*part));
        }
        return !malformed;
    }

    void Finish(uint32_t run, RunReport part)
    {
        part.run = run;
        if (part.complete) {
            complete_[run] = true;
            if (work_.done)
                work_.done(run);
        }
        parts_[run].push_back(std::move(part));
    }

    void DeliverInOrder()
    {
        while (delivered_ < parts_.size()) {
            for (const RunReport &part : parts_[delivered_]) {
                work_.deliver(part);
                if (part.complete)
                    carry_ = work_.fold ? work_.fold(carry_, part.carry) : part.carry;
            }
            parts_[delivered_].clear();
            if (!complete_[delivered_])
                break;
            delivered_++;
        }
    }

    // A worker that asked is answered once the runs before its own are all
    // done; at once, with none, when one of them was lost.
    void AnswerAsks()
    {
        for (Worker &worker : workers_) {
            if (!worker.asking || worker.ended)
                continue;
            uint32_t run = worker.runs.front();
            bool lost_before = first_lost_ < run;
            if (!lost_before && delivered_ < run)
                continue;
            const std::string none;
            const std::string &carry = lost_before ? none : carry_;
            const uint32_t head[3] = {kCarryAnswer, lost_before ? 0u : 1u, static_cast<uint32_t>(carry.size())};
            std::string answer(reinterpret_cast<const char *>(head), sizeof head);
            answer += carry;
            worker.asking = false;
            if (!SendAll(worker.process.channel, answer.data(), answer.size()))
                Lose(worker);
        }
    }

    void End(Worker &worker)
    {
        worker.ended = true;
        EndWorkerProcess(worker.process);
    }

    // The worker is ended for good. What it sent before it ended still
    // counts, unless it sent what it could not have (trusted false); the
    // run it was on is reported as lost from its first unfinished file, and
    // the runs behind it go back to be handed out.
    void Lose(Worker &worker, bool trusted = true)
    {
        KillWorkerProcess(worker.process);
        if (trusted)
            DrainParts(worker);
        if (!worker.runs.empty()) {
            uint32_t run = worker.runs.front();
            worker.runs.pop_front();
            first_lost_ = std::min(first_lost_, run);
            RunReport last = work_.lost(run, files_done_[run], worker.process.pid);
            last.complete = true;
            Finish(run, std::move(last));
            pending_.insert(pending_.begin(), worker.runs.begin(), worker.runs.end());
            worker.runs.clear();
        }
        End(worker);
    }

    // Takes what a dead worker left in its channel.
    void DrainParts(Worker &worker)
    {
        char piece[65536];
        for (int64_t got; (got = ReceiveLeft(worker.process.channel, piece, sizeof piece)) > 0;) {
            worker.received.append(piece, static_cast<size_t>(got));
            if (!TakeParts(worker))
                break;
        }
    }

    void EndWorkers()
    {
        for (Worker &worker : workers_)
            if (!worker.ended)
                End(worker);
    }

    const PoolWork &work_;
    std::vector<Worker> workers_;
    std::deque<uint32_t> pending_;
    std::vector<std::vector<RunReport>> parts_;
    std::vector<bool> complete_;
    std::vector<uint32_t> files_done_;
    size_t delivered_ = 0;
    std::string carry_;                  // what the runs delivered leave, folded
    uint32_t first_lost_ = UINT32_MAX;  // the first run that was lost
};

}  // namespace

PoolOutcome RunOnWorkers(uint32_t run_count, int worker_count, const PoolWork &work)
{
    Channel parent = -1;
    int index = 0;
    if (ThisProgramIsAWorker(parent, index))
        ServeRuns(parent, index, work);
    Pool pool(run_count, work);
    if (!pool.Start(worker_count))
        return {PoolOutcome::NoWorker};
    return pool.Run();
}
