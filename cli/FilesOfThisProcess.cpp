/*
 * Picks the file access when the program is built; with the hooks, one wrapped object serves all
 * calls.
 */
#include "FilesOfThisProcess.h"

#include "PackingJobs.h"

#ifdef TESSEL_TEST_HOOKS
#include "KillSwitch.h"
#include "OutputStepHold.h"
#endif

FileAccess &FilesOfThisProcess()
{
#ifdef TESSEL_TEST_HOOKS
    static FileAccess &files = HoldingAtOutputSteps(KillingAtFirstWrite(SystemFileAccess()));
    return files;
#else
    return SystemFileAccess();
#endif
}
