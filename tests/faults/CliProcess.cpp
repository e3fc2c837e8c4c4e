/*
 * Forks a child, applies the limits in it between fork and exec so that the test process keeps its
 * own, and gathers both output pipes through poll. StartCli hands back a running child with the
 * read ends of its pipes; FinishCli drains them, then reaps the child and turns its wait status
 * into a CliRun. RunCli does one after the other. A setup failure in the child has no channel of
 * its own and shows up as exit status 126 or 127.
 */
#include "CliProcess.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 20 * 60 * 1000;

void SetLimit(int resource, std::optional<rlim_t> value)
{
    if (!value)
        return;
    struct rlimit limit = {*value, *value};
    if (setrlimit(resource, &limit) != 0)
        _exit(126);
}

void LimitMemory(std::optional<rlim_t> bytes)
{
#ifdef TESSEL_SANITIZED
    // An allocation larger than the limit then fails as malloc() would.
    if (!bytes)
        return;
    // Inherited options are kept and the limit is appended in MiB: 1 GiB becomes 1024. The program
    // started by execv reads the variable as it starts, so it has to be set before.
    const char *options = std::getenv("ASAN_OPTIONS");
    std::string limited = std::string(options ? options : "") +
                          ":allocator_may_return_null=1:max_allocation_size_mb=" +
                          std::to_string(*bytes >> 20);
    setenv("ASAN_OPTIONS", limited.c_str(), 1);
#else
    SetLimit(RLIMIT_AS, bytes);
#endif
}

[[noreturn]] void RunChild(const std::vector<std::string> &arguments, const CliLimits &limits,
                           int out, int err)
{
    // An ignored signal stays ignored across exec, so the default is set explicitly rather than
    // left to what the parent had.
    std::signal(SIGXFSZ, limits.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
    // Groups and gid go first, since setuid gives up the privilege that changing them takes.
    if (limits.user && (setgroups(0, nullptr) != 0 || setgid(*limits.user) != 0 || setuid(*limits.user) != 0))
        _exit(126);
    SetLimit(RLIMIT_FSIZE, limits.file_size);
    SetLimit(RLIMIT_NOFILE, limits.open_files);
    LimitMemory(limits.address_space);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(TESSEL_CLI));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    execv(TESSEL_CLI, argv.data());
    _exit(127);
}

// Reads both pipes to their ends; false when the child took too long.
bool Collect(int out, int err, std::string &output, std::string &errors)
{
    // poll() passes over negative descriptors: a pipe at its end is negated.
    struct pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string *sinks[2] = {&output, &errors};
    int open_pipes = 2;
    while (open_pipes > 0) {
        int ready = poll(fds, 2, kTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        for (int i = 0; i < 2; i++) {
            // A closed pipe may report POLLHUP without POLLIN; accepting either lets read return 0
            // and end that pipe.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                open_pipes--;
            }
        }
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the newline: "a\n\nb\n" gives "a", "" and "b", with no empty entry for the
        // final newline.
        start = end + 1;
    }
    return lines;
}

}  // namespace

CliChild StartCli(const std::vector<std::string> &arguments, const CliLimits &limits)
{
    CliChild child;
    int out[2], err[2];
    if (pipe(out) != 0)
        return child;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return child;
    }
    // If fork fails, pid is -1 but the read ends are still handed over, and FinishCli closes them
    // and reports no exit.
    child.pid = fork();
    if (child.pid == 0) {
        close(out[0]);
        close(err[0]);
        RunChild(arguments, limits, out[1], err[1]);
    }
    // While the parent held a write end, its own reads would never reach the end of the pipe.
    close(out[1]);
    close(err[1]);
    child.out = out[0];
    child.err = err[0];
    return child;
}

CliRun FinishCli(CliChild &child)
{
    CliRun run;
    std::string output;
    // Draining comes before waitpid, because a child blocked on a full pipe would never end.
    bool in_time = child.pid > 0 && Collect(child.out, child.err, output, run.errors);
    if (child.pid > 0 && !in_time) {
        kill(child.pid, SIGKILL);
        run.errors += "\n[killed after the time-out]";
    }
    close(child.out);
    close(child.err);
    int status = 0;
    if (child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid) {
        if (WIFEXITED(status)) {
            run.exited = true;
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
            run.errors += "\n[killed by signal " + std::to_string(run.signal) + "]";
        }
    }
    // Forgets the pid and descriptors, whose numbers the system may reuse.
    child = {};
    run.lines = SplitLines(output);
    return run;
}

CliRun RunCli(const std::vector<std::string> &arguments, const CliLimits &limits)
{
    CliChild child = StartCli(arguments, limits);
    return FinishCli(child);
}

std::string CliRun::Describe() const
{
    std::string text = exited ? "exit status " + std::to_string(status) : std::string("no exit");
    text += "\n--- standard output:\n";
    for (const std::string &line : lines)
        text += line + "\n";
    return text + "--- standard error:\n" + errors + "\n";
}

CliLimits OneGibOfMemory()
{
    CliLimits limits;
    limits.address_space = rlim_t{1} << 30;
    return limits;
}
