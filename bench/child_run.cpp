/*
 * Starts a program with fork and execv, then polls it until it ends, gathering exit status, CPU
 * time and memory peaks into one ChildRun. RunChild goes through RunChildInto, which hands the pid
 * to WaitForChild, the one place where the child is reaped.
 */
#include "child_run.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Microseconds need no carry: 1 s + 700000 us and 0 s + 600000 us give 1 + 1.3 = 2.3.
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
    // Text still buffered at the fork would be copied into the child and could be written twice.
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
        // Reached only when execv fails; status 127 leaves ok false.
        _exit(127);
    }
    return WaitForChild(pid);
}

namespace {

// The RssAnon line of the process's status, in KiB; 0 once it is gone.
long AnonKib(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    std::FILE *status = std::fopen(path, "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "RssAnon: %ld", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}

}  // namespace

ChildRun WaitForChild(pid_t pid)
{
    ChildRun run;
    // A failed fork gives -1, reported as a run that is not ok.
    if (pid <= 0)
        return run;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        // WNOHANG returns 0 while the child runs, leaving time to sample.
        pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid)
            break;
        if (ended < 0)
            return run;
        run.peak_anon_kib = std::max(run.peak_anon_kib, AnonKib(pid));
        usleep(2000);
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_kib = usage.ru_maxrss;
    run.cpu_seconds = CpuSecondsOf(usage);
    return run;
}
