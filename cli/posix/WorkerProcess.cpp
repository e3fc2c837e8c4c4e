// Workers forked from this process, each with one end of a socket pair.
#include "WorkerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <set>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The parent's ends of the sockets of its workers, which a new worker must
// not hold: a worker's end of the channel would stay open in another.
std::set<Channel> &OpenChannels()
{
    static std::set<Channel> open;
    return open;
}

}  // namespace

bool WorkersAreCopies()
{
    return true;
}

// Forks a worker that runs serve on its end of the pair and exits without returning to the caller.
// The parent gets the pid and its own end in started, which is untouched on failure.
bool StartWorkerProcess(int, const std::function<void(Channel)> &serve, WorkerProcess &started)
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
        for (Channel other : OpenChannels())
            close(other);
        // The death signal comes only for a parent that ends after prctl; one that ended earlier
        // shows by a changed getppid.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(1);
        serve(sockets[1]);
        _exit(0);
    }
    // While the parent held this end too, its recv would not see the stream end when the worker
    // dies.
    close(sockets[1]);
    if (pid < 0) {
        close(sockets[0]);
        return false;
    }
    started.pid = pid;
    started.channel = sockets[0];
    OpenChannels().insert(sockets[0]);
    return true;
}

bool ThisProgramIsAWorker(Channel &, int &)
{
    return false;
}

bool SendAll(Channel channel, const void *data, size_t size)
{
    const char *at = static_cast<const char *>(data);
    while (size > 0) {
        // send may take only a part: 60 of 100 bytes leave 40 for the next round. MSG_NOSIGNAL
        // turns a closed peer into an error instead of SIGPIPE.
        ssize_t sent = send(channel, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(Channel channel, void *data, size_t size)
{
    char *at = static_cast<char *>(data);
    while (size > 0) {
        ssize_t got = recv(channel, at, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // A 0 means the other end closed; data may then be partly filled although the result is
        // false.
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::vector<size_t> ReadableChannels(const std::vector<Channel> &channels)
{
    std::vector<pollfd> waiting;
    for (Channel channel : channels)
        waiting.push_back({channel, POLLIN, 0});
    std::vector<size_t> readable;
    if (waiting.empty() || poll(waiting.data(), waiting.size(), -1) < 0)
        return readable;
    // The result holds indexes into channels. A hangup counts as readable as well, so that the
    // next receive finds the end.
    for (size_t i = 0; i < waiting.size(); i++)
        if (waiting[i].revents != 0)
            readable.push_back(i);
    return readable;
}

int64_t ReceiveSome(Channel channel, void *data, size_t size)
{
    for (;;) {
        ssize_t got = recv(channel, data, size, 0);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int64_t ReceiveLeft(Channel channel, void *data, size_t size)
{
    // Does not wait: no data, a closed peer and an error all give 0.
    ssize_t got = recv(channel, data, size, MSG_DONTWAIT);
    return got > 0 ? got : 0;
}

void KillWorkerProcess(const WorkerProcess &worker)
{
    kill(worker.pid, SIGKILL);
    siginfo_t info;
    // WNOWAIT leaves the dead worker to be reaped by EndWorkerProcess, so its pid cannot be reused
    // before then.
    while (waitid(P_PID, static_cast<id_t>(worker.pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

void EndWorkerProcess(WorkerProcess &worker)
{
    close(worker.channel);
    // The closed number can be given out again, and a later worker would close whatever then has
    // it.
    OpenChannels().erase(worker.channel);
    worker.channel = -1;
    while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void LeaveWorker(int status)
{
    _exit(status);
}
