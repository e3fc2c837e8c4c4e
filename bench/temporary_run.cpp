#include "temporary_run.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

volatile sig_atomic_t work_group = 0;

void HandOn(int signal_number)
{
    if (work_group > 0)
        kill(-work_group, signal_number);
}

void SetInterruptions(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal_number, &action, nullptr);
}

// The programs that the work started may outlive it by a moment, as they
// clean up after an interruption; the folder waits for them, a few seconds
// at most.
void WaitForTheGroup(pid_t group)
{
    for (int i = 0; i < 500 && kill(-group, 0) == 0; i++)
        usleep(10000);
}

}  // namespace

int RunInTemporaryFolder(const std::function<int()> &work)
{
    std::string folder = (fs::temp_directory_path() / "tessel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("tessel-bench: temporary folder");
        return 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Caught before the fork, so that no interruption ends this process
    // before it has removed the folder.
    SetInterruptions(HandOn);
    pid_t child = fork();
    if (child == 0) {
        SetInterruptions(SIG_DFL);
        setpgid(0, 0);
        setenv("TMPDIR", folder.c_str(), 1);
        int status = work();
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    if (child > 0) {
        // Set on both sides, so that no signal finds the child still in
        // this process's group.
        setpgid(child, child);
        work_group = child;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        WaitForTheGroup(child);
    } else {
        std::perror("tessel-bench: fork");
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (child < 0)
        return 1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
