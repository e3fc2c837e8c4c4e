// The window operations of a worker process: like ListWindow, but the log
// lines of each file are handed on as soon as the file is done, so that
// what a worker finished is known even if it does not finish its run.
#pragma once

#include "ListWindow.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FileByFileWindow final : public ListWindow {
public:
    using FileDone = std::function<void(std::vector<std::string> lines)>;

    FileByFileWindow(std::vector<std::string> items, FileDone file_done)
        : ListWindow(std::move(items)), file_done_(std::move(file_done))
    {
    }

    // The batch clears the selection when it is done with an item.
    void ClearSelection() override
    {
        std::vector<std::string> lines;
        lines.swap(log);
        file_done_(std::move(lines));
    }

private:
    FileDone file_done_;
};
