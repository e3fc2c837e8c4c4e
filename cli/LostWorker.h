// What is said and cleaned up for the files of a worker process that ended
// before it had finished them: for each, "Error : X was not packed: its
// worker process ended !" (decode: "was not unpacked") and the skip line;
// and the temporary files the worker had made beside their targets are
// removed.
#pragma once

#include "BatchOptions.h"
#include "RunReport.h"

#include <string>
#include <sys/types.h>
#include <vector>

struct UnfinishedFiles {
    bool encode = true;
    std::vector<std::string> files;  // the listed files the worker had not finished, in list order
    const BatchOptions &options;     // the batch's: decode writes into its output folder
};

// The lines and failures for the files, as the last part of their run. The
// worker pid (-1: none) must be dead and not yet waited for, so that no
// other process can have its id.
RunReport ReportLostFiles(const UnfinishedFiles &unfinished, pid_t pid);
