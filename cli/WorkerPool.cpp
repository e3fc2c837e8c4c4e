#include "WorkerPool.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs handed to a worker ahead of the one it works on, so that it never
// waits for the parent between two small files.
constexpr int kRunsAhead = 2;

struct Worker {
    pid_t pid = -1;
    int socket = -1;
    int outstanding = 0;
    bool told_all = false;
    bool ended = false;
    std::string received;
};

bool SendAll(int socket, const void *data, size_t size)
{
    const char *at = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t sent = send(socket, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// False at the end of the parent's runs, or when it is gone.
bool ReceiveRun(int socket, uint32_t &run)
{
    char *at = reinterpret_cast<char *>(&run);
    size_t left = sizeof run;
    while (left > 0) {
        ssize_t got = recv(socket, at, left, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        left -= static_cast<size_t>(got);
    }
    return true;
}

[[noreturn]] void ServeRuns(int socket, int index, const PoolWork &work)
{
    work.prepare(index);
    uint32_t run = 0;
    while (ReceiveRun(socket, run)) {
        std::string message = PackReport(work.run(run));
        if (!SendAll(socket, message.data(), message.size()))
            _exit(1);
    }
    _exit(0);
}

bool StartWorker(std::vector<Worker> &workers, const PoolWork &work)
{
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return false;
    // What is buffered would otherwise be written once more by the worker.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        close(sockets[0]);
        for (const Worker &other : workers)
            close(other.socket);
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(1);
        ServeRuns(sockets[1], static_cast<int>(workers.size()), work);
    }
    close(sockets[1]);
    if (pid < 0) {
        close(sockets[0]);
        return false;
    }
    Worker started;
    started.pid = pid;
    started.socket = sockets[0];
    workers.push_back(started);
    return true;
}

class Pool {
public:
    Pool(uint32_t run_count, const PoolWork &work) : work_(work), reports_(run_count) {}

    bool Start(int worker_count)
    {
        for (int i = 0; i < worker_count && StartWorker(workers_, work_); i++) {
        }
        return !workers_.empty();
    }

    PoolOutcome Run()
    {
        while (delivered_ < reports_.size()) {
            if (!HandOutRuns() || !ReceiveReports())
                return GiveUp();
        }
        EndWorkers();
        return {PoolOutcome::Done, 0};
    }

private:
    bool HandOutRuns()
    {
        for (Worker &worker : workers_) {
            if (worker.ended)
                continue;
            while (worker.outstanding < kRunsAhead && next_run_ < reports_.size()) {
                if (!SendAll(worker.socket, &next_run_, sizeof next_run_))
                    return Lost(worker);
                next_run_++;
                worker.outstanding++;
            }
            if (next_run_ == reports_.size() && !worker.told_all) {
                shutdown(worker.socket, SHUT_WR);
                worker.told_all = true;
            }
        }
        return true;
    }

    bool ReceiveReports()
    {
        std::vector<pollfd> waiting;
        for (const Worker &worker : workers_)
            waiting.push_back({worker.ended ? -1 : worker.socket, POLLIN, 0});
        if (poll(waiting.data(), waiting.size(), -1) < 0)
            return errno == EINTR;
        for (size_t i = 0; i < waiting.size(); i++)
            if (waiting[i].revents != 0 && !Receive(workers_[i]))
                return false;
        DeliverInOrder();
        return true;
    }

    bool Receive(Worker &worker)
    {
        char piece[65536];
        ssize_t got = recv(worker.socket, piece, sizeof piece, 0);
        if (got < 0)
            return errno == EINTR || Lost(worker);
        if (got == 0) {
            worker.ended = true;
            return worker.outstanding == 0 || Lost(worker);
        }
        worker.received.append(piece, static_cast<size_t>(got));
        bool malformed = false;
        while (std::optional<RunReport> report = TakeReport(worker.received, malformed)) {
            if (report->run >= reports_.size() || report->run < delivered_ || reports_[report->run] ||
                worker.outstanding == 0)
                return Lost(worker);
            worker.outstanding--;
            reports_[report->run] = std::move(*report);
        }
        return !malformed || Lost(worker);
    }

    void DeliverInOrder()
    {
        while (delivered_ < reports_.size() && reports_[delivered_]) {
            work_.deliver(*reports_[delivered_]);
            reports_[delivered_].reset();
            delivered_++;
        }
    }

    bool Lost(Worker &worker)
    {
        lost_ = &worker;
        return false;
    }

    PoolOutcome GiveUp()
    {
        int lost_status = 0;
        for (Worker &worker : workers_) {
            if (&worker != lost_)
                kill(worker.pid, SIGTERM);
        }
        for (Worker &worker : workers_) {
            int status = 0;
            close(worker.socket);
            while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (&worker == lost_)
                lost_status = status;
        }
        return {PoolOutcome::WorkerLost, lost_status};
    }

    void EndWorkers()
    {
        for (Worker &worker : workers_) {
            close(worker.socket);
            while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

    const PoolWork &work_;
    std::vector<Worker> workers_;
    std::vector<std::optional<RunReport>> reports_;
    uint32_t next_run_ = 0;
    size_t delivered_ = 0;
    Worker *lost_ = nullptr;
};

}  // namespace

PoolOutcome RunOnWorkers(uint32_t run_count, int worker_count, const PoolWork &work)
{
    Pool pool(run_count, work);
    if (!pool.Start(worker_count))
        return {PoolOutcome::NoWorker, 0};
    return pool.Run();
}
