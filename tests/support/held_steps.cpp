/*
 * Passes one end of a socket pair to programs by its descriptor number in an environment variable,
 * then trades single bytes with them: a step's letter comes in, a go-ahead goes out. Started()
 * must close this process's copy of their end, or Next() would wait forever instead of seeing the
 * stream end.
 */
#include "held_steps.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

HeldSteps::HeldSteps()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    mine_ = ends[0];
    theirs_ = ends[1];
    // The programs' end stays open across their exec; this one does not.
    fcntl(theirs_, F_SETFD, 0);
    setenv("TESSEL_TEST_HOLD_STEPS", std::to_string(theirs_).c_str(), 1);
}

HeldSteps::~HeldSteps()
{
    unsetenv("TESSEL_TEST_HOLD_STEPS");
    Started();
    if (mine_ >= 0)
        close(mine_);
}

void HeldSteps::Started()
{
    if (theirs_ >= 0)
        close(theirs_);
    // Marked as closed because the destructor calls this again after the test did.
    theirs_ = -1;
}

char HeldSteps::Next()
{
    char step = 0;
    ssize_t got;
    do
        got = recv(mine_, &step, 1, 0);
    while (got < 0 && errno == EINTR);
    return got == 1 ? step : 0;
}

void HeldSteps::Go()
{
    const char go = 'g';
    send(mine_, &go, 1, MSG_NOSIGNAL);
}

std::string HeldSteps::Rest()
{
    std::string steps;
    for (char step; (step = Next()) != 0; Go())
        steps += step;
    return steps;
}
