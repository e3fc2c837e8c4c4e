// tessel-cli's entry point on Linux: the arguments are the bytes the
// system gives, names included.
#include "Program.h"

#include <csignal>

int main(int argc, char **argv)
{
    // Past a file size limit (ulimit -f) a write then fails and is reported
    // like any other, instead of the signal ending the batch half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunProgram(argc, argv);
}
