// The window operations for a fuzz run: a file list of one packed file, and
// the log lines kept for the checks that follow the job.
#pragma once

#include "ListWindow.h"

class OneItemWindow final : public ListWindow {
public:
    explicit OneItemWindow(std::string item) : ListWindow({std::move(item)}) {}
};
