// What is said and cleaned up for the files of a worker process that ended
// before it had reported them: a packed file that the worker put in its
// place is reported as written ("WRITE_X -> OK.", after the ratio warning
// of a raw record); for every other file, "Error : X was not packed: its
// worker process ended !" (decode: "was not unpacked") and the skip line.
// The temporary files the worker had made beside their targets are removed
// through the folders' descriptors, taken as the run was handed out, so
// that a folder renamed meanwhile is still cleaned.
#pragma once

#include "BatchOptions.h"
#include "RunReport.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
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
    ~HandedRun();
    HandedRun(HandedRun &&other) noexcept;
    HandedRun &operator=(HandedRun &&other) noexcept;
    HandedRun(const HandedRun &) = delete;
    HandedRun &operator=(const HandedRun &) = delete;

    // The descriptor of the folder held for the path, or -1.
    int Folder(const std::string &folder) const;
    // The packed file's device and inode when the run was handed out.
    std::optional<std::pair<dev_t, ino_t>> TargetThen(const std::string &packed) const;
    const std::map<std::string, int> &Folders() const { return folders_; }

private:
    void Close();

    std::map<std::string, int> folders_;
    std::map<std::string, std::optional<std::pair<dev_t, ino_t>>> targets_;
};

// The lines and failures for the files, as the last part of their run. The
// worker pid (-1: none) must be dead and not yet waited for, so that no
// other process can have its id.
RunReport ReportLostFiles(const UnfinishedFiles &unfinished, pid_t pid, const HandedRun &handed);
