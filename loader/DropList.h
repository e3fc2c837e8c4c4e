// What a drop target keeps of the drops it takes, whatever the toolkit
// that brings them: the paths of the most recent drop and their count,
// whether drops are taken, and the announcement of each drop, which the
// toolkit's TFileDrag makes through its OnDrop.
#pragma once

#include <string>
#include <vector>

class TDropList {
public:
    virtual ~TDropList() = default;

    // The paths of the most recent drop, in the order given, in the file
    // system's own bytes (UTF-8 on Windows).
    const std::vector<std::string> &Files() const { return files_; }
    int FileCount() const { return file_count_; }

    bool EnableDrop() const { return enable_drop_; }

    // Takes these paths exactly as a drop of them, when drops are enabled.
    // Returns whether they were taken.
    bool DropPaths(const std::vector<std::string> &paths);

protected:
    // A drop arrived: Files and FileCount become its paths, then the drop
    // is announced, so that the announcement finds them complete.
    void TakeDrop(std::vector<std::string> paths);
    virtual void AnnounceDrop() = 0;

    bool enable_drop_ = false;

private:
    std::vector<std::string> files_;
    int file_count_ = 0;
};
