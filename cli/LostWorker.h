// What is said and cleaned up for the files of a worker process that ended
// before it had reported them: a packed file that the worker put in its
// place is reported as written ("WRITE_X -> OK.", after the ratio warning
// of a raw record); for every other file, "Error : X was not packed: its
// worker process ended !" (decode: "was not unpacked") and the skip line.
// The temporary files the worker had made beside their targets are removed
// through the folders held open as the run was handed out, so that a folder
// renamed meanwhile is still cleaned.
#pragma once

#include "BatchOptions.h"
#include "HandedFolder.h"
#include "RunReport.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct UnfinishedFiles {
    bool encode = true;
    std::vector<std::string> files;  // the listed files the worker had not finished, in list order
    const BatchOptions &options;     // the batch's: decode writes into its output folder
};

// What the parent notes of a run's files as it hands the run to a worker:
// the folders their outputs go into, held open, and what stood under each
// packed name then.
class HandedRun {
public:
    HandedRun() = default;
    HandedRun(const UnfinishedFiles &run);

    // The folder held for the path; none when it was not opened.
    const HandedFolder *Folder(const std::string &folder) const;
    // What stood under the packed file's name when the run was handed out.
    std::optional<std::string> TargetThen(const std::string &packed) const;
    const std::map<std::string, HandedFolder> &Folders() const { return folders_; }

private:
    std::map<std::string, HandedFolder> folders_;
    std::map<std::string, std::optional<std::string>> targets_;
};

// The lines and failures for the files, as the last part of their run. The
// worker pid (-1: none) must be dead and not yet waited for, so that no
// other process can have its id.
RunReport ReportLostFiles(const UnfinishedFiles &unfinished, pid_t pid, const HandedRun &handed);
