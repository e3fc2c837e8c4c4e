/*
 * Forks and execs a program, waits for that one child, and turns its exit status and resource
 * usage into a ChildRun.
 */
#include "child_run.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

double CpuSecondsOf(const struct rusage &usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

ChildRun RunChild(const std::vector<std::string> &args)
{
    return RunChildInto(args, "/dev/null");
}

ChildRun RunChildInto(const std::vector<std::string> &args, const std::string &output_path)
{
    // Text still buffered at the fork would be copied into the child, whose freopen would write it
    // out a second time.
    std::fflush(stdout);
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen(output_path.c_str(), "w", stdout) == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        // Reached only when execv fails; 127 makes ok false, and _exit skips the exit handlers
        // inherited from the parent.
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    struct rusage usage {};
    // A failed fork or wait leaves ok false and the figures zero.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peak_kib = usage.ru_maxrss;
        run.cpu_seconds = CpuSecondsOf(usage);
    }
    return run;
}

