// -j on Windows, until it has worker processes of its own: every batch is
// run one file after the other in this process, which writes what the
// workers would have written together.
#include "ParallelBatch.h"

int RunParallelBatch(const ParallelBatch &, const std::vector<std::string> &, ConsoleFrontEnd &,
                     const std::function<int(BatchFrontEnd &)> &)
{
    return -1;
}

int UsableCores()
{
    return 1;
}
