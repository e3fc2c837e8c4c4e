// A front end without a screen: a fixed file list, and the log
// lines and the last state text kept for whoever runs the job, as a worker
// process of tessel-cli or a fuzz target does. Controls and gauges do nothing.
#pragma once

#include "BatchFrontEnd.h"

#include <string>
#include <vector>

class FixedListFrontEnd : public BatchFrontEnd {
public:
    explicit FixedListFrontEnd(std::vector<std::string> items) : items_(std::move(items)) {}

    int ItemCount() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int index) const override { return items_.at(static_cast<size_t>(index)); }
    void SelectItem(int) override {}
    void ClearSelection() override {}
    void RemoveAllItems() override { items_.clear(); }

    void SetEncodeEnabled(bool) override {}
    void SetDecodeEnabled(bool) override {}
    void SetDropEnabled(bool) override {}

    bool MergeChecked() const override { return false; }
    void UncheckMerge() override {}
    std::string MergeFileName() const override { return std::string(); }

    void SetGauge1Max(int) override {}
    void SetGauge1Progress(int) override {}
    void SetGauge2Max(int) override {}
    void SetGauge2Progress(int) override {}

    void AddLog(const std::string &text) override { log.push_back(text); }
    void SetState(const std::string &text) override { state = text; }

    std::vector<std::string> log;
    std::string state;

private:
    std::vector<std::string> items_;
};
