/*
 * Prints lines to standard output until one fails, then only counts them for ReportLostOutput,
 * which gives the first failure's reason.
 */
#include "StandardOutput.h"

#include "TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

long lines_lost = 0;
int loss_reason = 0;  // errno of the first failed write

}  // namespace

void PrintLine(const std::string &line)
{
    if (lines_lost > 0) {
        lines_lost++;
        return;
    }
    // Cleared so that an errno left by an earlier call is not taken for this write's reason.
    errno = 0;
    WriteLine(stdout, line);
    // Flushing each line makes a failure show at the line that met it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        loss_reason = ReasonOfFailedWrite();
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
