/*
 * Ends the process by SIGKILL, so no handler or buffer flush runs.
 */
#include "SuddenEnd.h"

#include <csignal>
#include <unistd.h>

void EndThisProcessAtOnce()
{
    for (;;)
        kill(getpid(), SIGKILL);
}
