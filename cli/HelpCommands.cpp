/*
 * Writes one ready-made text to standard output per command and returns kAllDone; the command
 * passed in is not looked at by any of them.
 */
#include "HelpCommands.h"

#include "CommandLine.h"
#include "ExitStatus.h"

#include <cstdio>

#ifndef TESSEL_VERSION
#define TESSEL_VERSION "unknown"
#endif

int PrintHelp(const Command &)
{
    std::fputs(HelpText().c_str(), stdout);
    return kAllDone;
}

int PrintCompletionHelper(const Command &)
{
    std::fputs(CompletionHelperText().c_str(), stdout);
    return kAllDone;
}

int PrintVersion(const Command &)
{
    std::printf("tessel-cli %s\n", TESSEL_VERSION);
    return kAllDone;
}
