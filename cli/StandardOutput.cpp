#include "StandardOutput.h"

#include "TerminalText.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

long lines_lost = 0;
int loss_reason = 0;  // errno of the first failed write

}  // namespace

void KeepGoingWhenOutputCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
    // open() takes the lowest free number: the closed descriptor, in order.
    // Without /dev/null the run stops rather than log into a packed file.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDONLY) != fd)
            _exit(2);
}

void PrintLine(const std::string &line)
{
    if (lines_lost > 0) {
        lines_lost++;
        return;
    }
    errno = 0;
    WriteLine(stdout, line);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        loss_reason = errno;
        lines_lost = 1;
    }
}

std::string ReasonLine(const std::string &path, int error)
{
    return "tessel-cli: " + path + ": " + std::strerror(error);
}

void ReportLostOutput()
{
    if (lines_lost == 0)
        return;
    std::fprintf(stderr, "tessel-cli: standard output could not be written (%s): %ld line%s lost\n",
                 loss_reason ? std::strerror(loss_reason) : "write error", lines_lost,
                 lines_lost == 1 ? "" : "s");
}
