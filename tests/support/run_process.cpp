/*
 * Runs programs with chosen streams, environment, limits and user, and collects what they print.
 * StartProcess() prepares everything that allocates, forks, and keeps the reading ends;
 * FinishProcess() drains them, kills the child at the deadline, reaps it and closes the ends. A
 * child that fails between fork and exec still counts as started and shows as exit status 126 or
 * 127.
 */
#include "run_process.h"

#include "log_texts.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The address-space limit, as the sanitizers' allocator takes it.
void LimitAllocations(std::vector<std::pair<std::string, std::string>> &environment, const RunOptions &options)
{
#ifdef TESSEL_SANITIZED
    // An allocation larger than the limit then fails as malloc() would.
    if (!options.address_space)
        return;
    const char *asan = std::getenv("ASAN_OPTIONS");
    // The shift turns bytes into whole MiB: 536870912 gives 512.
    environment.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") +
                                                 ":allocator_may_return_null=1:max_allocation_size_mb=" +
                                                 std::to_string(*options.address_space >> 20));
#else
    (void)environment;
    (void)options;
#endif
}

// Inherited entries that are unset or replaced are left out first, so no name appears with both
// its old and new value. A name both unset and set ends up set.
std::vector<std::string> ChildEnvironment(const RunOptions &options)
{
    std::vector<std::pair<std::string, std::string>> set = options.set_environment;
    LimitAllocations(set, options);
    std::vector<std::string> entries;
    auto overridden = [&](const std::string &entry) {
        // The whole name up to '=' is compared, so unsetting PATH does not touch PATH_EXTRA.
        const std::string name = entry.substr(0, entry.find('='));
        for (const std::string &unset : options.unset_environment)
            if (name == unset)
                return true;
        for (const auto &[put, value] : set)
            if (name == put)
                return true;
        return false;
    };
    for (char **entry = environ; *entry; entry++)
        if (!overridden(*entry))
            entries.emplace_back(*entry);
    for (const auto &[name, value] : set)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into the strings themselves: the vector must outlive them unchanged. execve()
// needs the null at the end.
std::vector<char *> PointersOf(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The descriptors the child gets as 1 and 2 (-1: none), and the ends the
// parent reads.
struct Wiring {
    int child_out = -1;
    int child_err = -1;
    int read_out = -1;
    int read_err = -1;
};

void CloseAll(Wiring &wiring)
{
    for (int *fd : {&wiring.child_out, &wiring.child_err, &wiring.read_out, &wiring.read_err})
        if (*fd >= 0) {
            // The -1 keeps a descriptor from being closed twice, and lets a caller keep an end by
            // setting its field to -1 first.
            close(*fd);
            *fd = -1;
        }
}

// Fills a pipe to the brim with '#' bytes, at its smallest size.
void Fill(int pipe_end)
{
    fcntl(pipe_end, F_SETPIPE_SZ, 4096);
    const int flags = fcntl(pipe_end, F_GETFL);
    // Non-blocking, so that the loop ends when the pipe is full instead of hanging.
    fcntl(pipe_end, F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, '#');
    while (write(pipe_end, filler.data(), filler.size()) > 0) {
    }
    // The flag belongs to the open pipe end, which the child shares. Left on, the child's writes
    // would fail at once instead of blocking on the full pipe.
    fcntl(pipe_end, F_SETFL, flags);
}

// On failure the descriptors opened so far stay in wiring, and the caller closes them with
// CloseAll().
bool Wire(StandardOut mode, Wiring &wiring)
{
    int ends[2];
    if (mode == StandardOut::Terminal) {
        if (openpty(&wiring.read_out, &wiring.child_out, nullptr, nullptr, nullptr) != 0)
            return false;
        // openpty() takes no close-on-exec flag, so it is set afterwards, as pipe2() does for the
        // pipes.
        fcntl(wiring.read_out, F_SETFD, FD_CLOEXEC);
        fcntl(wiring.child_out, F_SETFD, FD_CLOEXEC);
        wiring.child_err = dup(wiring.child_out);
        fcntl(wiring.child_err, F_SETFD, FD_CLOEXEC);
        return wiring.child_err >= 0;
    }
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    if (mode == StandardOut::Merged || mode == StandardOut::FullPipe) {
        wiring.read_out = ends[0];
        wiring.child_out = ends[1];
        // Both streams share one pipe, so their text arrives in the order written, all of it in
        // RunResult::output.
        wiring.child_err = fcntl(ends[1], F_DUPFD_CLOEXEC, 0);
        if (mode == StandardOut::FullPipe)
            Fill(ends[1]);
        return wiring.child_err >= 0;
    }
    wiring.read_err = ends[0];
    wiring.child_err = ends[1];
    // child_out stays -1, which makes BecomeChild() close standard output.
    if (mode == StandardOut::Closed)
        return true;
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    wiring.child_out = ends[1];
    if (mode == StandardOut::ClosedPipe)
        close(ends[0]);  // the reader is gone before the program starts
    else
        wiring.read_out = ends[0];
    return true;
}

// _exit() skips the exit handlers and the stdio buffers copied from the parent, whose pending text
// would otherwise be printed twice.
[[noreturn]] void Fail() { _exit(126); }

void SetLimit(int resource, std::optional<rlim_t> value)
{
    if (!value)
        return;
    // Soft and hard limit are both set, so an unprivileged program cannot raise it again.
    struct rlimit limit = {*value, *value};
    if (setrlimit(resource, &limit) != 0)
        Fail();
}

// In the child: only async-signal-safe calls until execve.
[[noreturn]] void BecomeChild(char *const *argv, char *const *envp, const char *folder, const char *input,
                              const Wiring &wiring,
                              const RunOptions &options)
{
    // When ignored, which lasts across execve(), a write past the file size limit fails with EFBIG
    // instead of ending the program.
    signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
    // The user is changed last: after setuid() the process may no longer change its groups.
    if (options.user && (setgroups(0, nullptr) != 0 || setgid(*options.user) != 0 || setuid(*options.user) != 0))
        Fail();
    if (options.own_process_group && setpgid(0, 0) != 0)
        Fail();
    SetLimit(RLIMIT_FSIZE, options.file_size);
    // The input file below is opened under this limit too; if that leaves no free descriptor, the
    // child ends with 126.
    SetLimit(RLIMIT_NOFILE, options.open_files);
#ifndef TESSEL_SANITIZED
    SetLimit(RLIMIT_AS, options.address_space);
#endif
    // The copies made by dup2() stay open across execve(), while the close-on-exec originals go
    // away.
    if (wiring.child_out >= 0)
        dup2(wiring.child_out, STDOUT_FILENO);
    else
        close(STDOUT_FILENO);
    dup2(wiring.child_err, STDERR_FILENO);
    // Opened before chdir(), so a relative input path counts from the parent's folder, and after
    // the user change, so that user must be able to read it.
    int input_fd = open(input, O_RDONLY);
    if (input_fd < 0)
        Fail();
    if (input_fd != STDIN_FILENO)
        dup2(input_fd, STDIN_FILENO);
    if (folder && chdir(folder) != 0)
        _exit(127);
    // No PATH search is made, and a relative program path counts from the new working folder.
    execve(argv[0], argv, envp);
    _exit(127);
}

// Reads both ends until the child closes them or the deadline passes.
bool Drain(RunningChild &child, RunResult &result)
{
    // Fixed once for the whole run, so a child that keeps printing cannot put off its end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(child.timeout_seconds);
    // poll() passes over negative descriptors: an end that is done is negated.
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    std::string *sinks[2] = {&result.output, &result.errors};
    int open_ends = (child.out >= 0) + (child.err >= 0);
    char buffer[65536];
    while (open_ends > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (poll(fds, 2, int(left.count())) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; i++) {
            // A hang-up can come with text still in the pipe, so the end is read until read()
            // itself reports the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                // A terminal whose last user is gone reads as EIO.
                fds[i].fd = -1;
                open_ends--;
            }
        }
    }
    return true;
}

}  // namespace

RunningChild StartProcess(const std::vector<std::string> &command, const RunOptions &options)
{
    RunningChild child;
    child.timeout_seconds = options.timeout_seconds;
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChildEnvironment(options);
    std::vector<char *> argv = PointersOf(arguments);
    std::vector<char *> envp = PointersOf(environment);
    const std::string folder = options.working_folder.string();
    const std::string input = options.standard_input.empty() ? "/dev/null" : options.standard_input.string();
    Wiring wiring;
    if (command.empty() || !Wire(options.standard_out, wiring)) {
        CloseAll(wiring);
        return child;
    }
    // The child allocates nothing after this: argv, envp and both paths already point into this
    // function's strings.
    child.pid = fork();
    if (child.pid == 0)
        BecomeChild(argv.data(), envp.data(), folder.empty() ? nullptr : folder.c_str(), input.c_str(), wiring,
                    options);
    child.out = wiring.read_out;
    child.err = wiring.read_err;
    // Keeps the reading ends from CloseAll(), which then closes the child's ends here. While the
    // parent held a writing end, Drain() would never see the end of the output.
    wiring.read_out = wiring.read_err = -1;
    CloseAll(wiring);
    // Without a child there is nothing to read, and FinishProcess() leaves the result as not
    // started.
    if (child.pid < 0) {
        for (int fd : {child.out, child.err})
            if (fd >= 0)
                close(fd);
        child.out = child.err = -1;
    }
    return child;
}

RunResult FinishProcess(RunningChild &child)
{
    RunResult result;
    if (child.pid > 0) {
        result.started = true;
        // Reading comes before waiting: a child blocked on a full pipe would never end.
        if (!Drain(child, result)) {
            kill(child.pid, SIGKILL);
            result.errors += "\n[killed: no end within " + std::to_string(child.timeout_seconds) + " s]";
        }
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.exited = WIFEXITED(status);
        result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    for (int fd : {child.out, child.err})
        if (fd >= 0)
            close(fd);
    child = {};
    return result;
}

RunResult RunProcess(const std::vector<std::string> &command, const RunOptions &options)
{
    RunningChild child = StartProcess(command, options);
    return FinishProcess(child);
}

// Signals are numbered as shells do it: SIGKILL (9) gives 137. With neither an exit nor a signal
// it is -1.
int RunResult::Status() const { return exited ? exit_status : signal != 0 ? 128 + signal : -1; }

std::vector<std::string> RunResult::Lines() const { return SplitLines(output); }

std::string RunResult::Describe() const
{
    std::string text;
    if (!started)
        text = "(could not be started)";
    else if (exited)
        text = "(exit status " + std::to_string(exit_status) + ")";
    else
        text = "(ended by signal " + std::to_string(signal) + ")";
    text += "\n--- standard output ---\n" + output;
    text += "\n--- standard error ---\n" + errors;
    return text;
}

std::string Describe(const std::vector<std::string> &command, const RunResult &result)
{
    std::string text = "command:";
    for (const std::string &argument : command)
        text += " " + argument;
    return text + "\n" + result.Describe();
}
