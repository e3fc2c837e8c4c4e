// The window operations in a worker process: the files of its run make the
// list, and the log lines are kept for the parent to print; the gauges and
// the state text show nothing.
#pragma once

#include "PackWindow.h"

#include <string>
#include <vector>

class CapturedLog final : public PackWindow {
public:
    explicit CapturedLog(std::vector<std::string> files) : files_(std::move(files)) {}

    const std::vector<std::string> &Lines() const { return lines_; }

    int ItemCount() const override { return static_cast<int>(files_.size()); }
    std::string ItemText(int index) const override { return files_[static_cast<size_t>(index)]; }
    void SelectItem(int) override {}
    void ClearSelection() override {}
    void RemoveAllItems() override { files_.clear(); }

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

    void AddLog(const std::string &text) override { lines_.push_back(text); }
    void SetState(const std::string &) override {}

private:
    std::vector<std::string> files_;
    std::vector<std::string> lines_;
};
