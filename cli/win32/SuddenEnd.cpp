#include "SuddenEnd.h"

#include <windows.h>

// The status a shell gives a process that SIGKILL ended.
void EndThisProcessAtOnce()
{
    for (;;)
        TerminateProcess(GetCurrentProcess(), 137);
}
