#include "StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void KeepGoingWhenOutputCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
    // open() takes the lowest free number: the closed descriptor, in order.
    // Without /dev/null the run stops rather than log into a packed file.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDONLY) != fd)
            _exit(2);
}

int ReasonOfFailedWrite()
{
    return errno;
}
