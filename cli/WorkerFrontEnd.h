// The front end of a worker process: like FixedListFrontEnd, but the log
// lines are handed on as each file is done, or with every_line as soon as
// they are logged, so that what a worker finished is known even if it does
// not finish its run. A packed file unpacks into several files: their
// lines go at once.
#pragma once

#include "FixedListFrontEnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class WorkerFrontEnd final : public FixedListFrontEnd {
public:
    // The lines logged since the last call, and how many listed files
    // they finish (0 or 1).
    using HandOn = std::function<void(std::vector<std::string> lines, uint32_t files)>;

    WorkerFrontEnd(std::vector<std::string> items, bool every_line, HandOn hand_on)
        : FixedListFrontEnd(std::move(items)), every_line_(every_line), hand_on_(std::move(hand_on))
    {
    }

    void AddLog(const std::string &text) override
    {
        FixedListFrontEnd::AddLog(text);
        if (every_line_)
            HandOnLines(0);
    }

    void SelectItem(int index) override { selected_ = index; }

    // The batch clears the selection when it is done with an item. The
    // last item's lines are kept for the run's last part, which follows at
    // once: one message fewer for each run.
    void ClearSelection() override
    {
        if (selected_ + 1 == ItemCount())
            last_item_done_ = true;
        else
            HandOnLines(1);
    }

    // The files done whose lines are still in log: 1 once the last item is.
    uint32_t FilesKept() const { return last_item_done_ ? 1 : 0; }

private:
    void HandOnLines(uint32_t files)
    {
        std::vector<std::string> lines;
        lines.swap(log);
        hand_on_(std::move(lines), files);
    }

    const bool every_line_;
    HandOn hand_on_;
    int selected_ = -1;
    bool last_item_done_ = false;
};
