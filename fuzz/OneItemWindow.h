// The window operations for a fuzz run: a file list of one packed file, and
// the log lines kept for the checks that follow the job.
#pragma once

#include "PackWindow.h"

#include <string>
#include <vector>

class OneItemWindow final : public PackWindow {
public:
    explicit OneItemWindow(std::string item) : items_{std::move(item)} {}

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
