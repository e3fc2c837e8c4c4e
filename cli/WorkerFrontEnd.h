// The front end of a worker process: like FixedListFrontEnd, but the log
// lines, each marked as a failure line or not, are handed on as each file
// is done, or with every_line as soon as they are logged, so that what a
// worker finished is known even if it does not finish its run. A packed
// file unpacks into several files: their lines go at once. The system's
// reason after a failure line is put in words here, as the parent would.
#pragma once

#include "FixedListFrontEnd.h"
#include "RunReport.h"
#include "StandardOutput.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class WorkerFrontEnd final : public FixedListFrontEnd {
public:
    // The lines logged since the last call, and how many listed files
    // they finish (0 or 1).
    using HandOn = std::function<void(std::vector<ReportLine> lines, uint32_t files)>;

    WorkerFrontEnd(std::vector<std::string> items, bool every_line, HandOn hand_on)
        : FixedListFrontEnd(std::move(items)), every_line_(every_line), hand_on_(std::move(hand_on))
    {
    }

    void AddLog(const std::string &text) override { Keep({text, false}); }

    void AddFailure(const std::string &text, const std::string &path, int error) override
    {
        Keep({text, true});
        if (error != 0)
            Keep({ReasonLine(path, error), true});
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

    // The files done whose lines are still kept: 1 once the last item is.
    uint32_t FilesKept() const { return last_item_done_ ? 1 : 0; }

    // The lines kept, for the run's last part.
    std::vector<ReportLine> TakeLines() { return std::move(lines_); }

private:
    void Keep(ReportLine line)
    {
        lines_.push_back(std::move(line));
        if (every_line_)
            HandOnLines(0);
    }

    void HandOnLines(uint32_t files)
    {
        std::vector<ReportLine> lines;
        lines.swap(lines_);
        hand_on_(std::move(lines), files);
    }

    const bool every_line_;
    HandOn hand_on_;
    std::vector<ReportLine> lines_;
    int selected_ = -1;
    bool last_item_done_ = false;
};
