/*
 * Starts a command with fork and execve and gathers its output through two pipes. RunProcess
 * prepares the argument and environment arrays, then forks; the child redirects its streams and
 * replaces itself, while the parent drains both pipes, kills the child if time runs out, and reaps
 * it. The outcome travels in one RunResult, which Describe turns into text.
 */
#include "run_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Copies the inherited entries whose names the options neither unset nor set, then appends the set
// ones. With PATH=/bin inherited and PATH set to /opt, only PATH=/opt remains; a name both unset
// and set ends up set.
std::vector<std::string> ChildEnvironment(const RunOptions &options)
{
    std::vector<std::string> entries;
    auto overridden = [&options](const std::string &entry) {
        const std::string name = entry.substr(0, entry.find('='));
        for (const std::string &unset : options.unset_environment)
            if (name == unset)
                return true;
        for (const auto &[set, value] : options.set_environment)
            if (name == set)
                return true;
        return false;
    };
    for (char **entry = environ; *entry; entry++)
        if (!overridden(*entry))
            entries.emplace_back(*entry);
    for (const auto &[name, value] : options.set_environment)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers aim into the strings' own buffers, so the vector must outlive them and stay
// unchanged. The closing null marks the end for execve.
std::vector<char *> PointersOf(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: only async-signal-safe calls until execve.
[[noreturn]] void StartChild(char *const *argv, char *const *envp, const char *folder, int out_fd, int err_fd)
{
    // The pipe ends carry O_CLOEXEC but the copies made by dup2 do not, so after execve the pipes
    // stay open only as standard output and error.
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0)
        dup2(null_fd, STDIN_FILENO);
    if (folder && chdir(folder) != 0)
        _exit(127);
    // No PATH search happens here, so argv[0] must be a path; a relative one is resolved after the
    // chdir. Failure shows up as exit status 127, not as a failed start.
    execve(argv[0], argv, envp);
    _exit(127);
}

// Reads both pipes until the child closes them or the deadline passes.
bool DrainPipes(int out_fd, int err_fd, RunResult &result, int timeout_seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *sinks[2] = {&result.output, &result.errors};
    int open_pipes = 2;
    char buffer[65536];
    while (open_pipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Waiting on both pipes at once keeps the child from blocking on a full one while the
        // parent reads the other.
        if (poll(fds, 2, int(left.count())) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                // poll ignores a negative descriptor, so a finished pipe drops out while the other
                // is still read.
                fds[i].fd = -1;
                open_pipes--;
            }
        }
    }
    return true;
}

}  // namespace

RunResult RunProcess(const std::vector<std::string> &command, const RunOptions &options)
{
    RunResult result;
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChildEnvironment(options);
    std::vector<char *> argv = PointersOf(arguments);
    std::vector<char *> envp = PointersOf(environment);
    const std::string folder = options.working_folder.string();

    int out_pipe[2], err_pipe[2];
    if (command.empty() || pipe2(out_pipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return result;
    }
    const pid_t child = fork();
    if (child == 0)
        StartChild(argv.data(), envp.data(), folder.empty() ? nullptr : folder.c_str(), out_pipe[1], err_pipe[1]);
    // While the parent holds a write end, read would never report end of file and the drain would
    // run to its deadline.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (child > 0) {
        result.started = true;
        if (!DrainPipes(out_pipe[0], err_pipe[0], result, options.timeout_seconds)) {
            kill(child, SIGKILL);
            result.errors += "\n[killed: no end within " + std::to_string(options.timeout_seconds) + " s]";
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.exited = WIFEXITED(status);
        result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
}

std::string Describe(const std::vector<std::string> &command, const RunResult &result)
{
    std::string text = "command:";
    for (const std::string &argument : command)
        text += " " + argument;
    // An unstarted result also has exited false, so this test must come first.
    if (!result.started)
        text += "\n(could not be started)";
    else if (!result.exited)
        text += "\n(ended by a signal)";
    else
        text += "\n(exit status " + std::to_string(result.exit_status) + ")";
    text += "\n--- standard output ---\n" + result.output;
    text += "\n--- standard error ---\n" + result.errors;
    return text;
}
