// A front end for the jobs that records every call, in order, as text.
#pragma once

#include "BatchFrontEnd.h"

#include <functional>
#include <string>
#include <vector>

class FakeFrontEnd final : public BatchFrontEnd {
public:
    explicit FakeFrontEnd(std::vector<std::string> items = {}) : items(std::move(items)) {}

    int ItemCount() const override { return static_cast<int>(items.size()); }
    std::string ItemText(int index) const override { return items[static_cast<size_t>(index)]; }
    void SelectItem(int index) override { Record("Select " + std::to_string(index)); }
    void ClearSelection() override { Record("ClearSelection"); }
    void RemoveAllItems() override
    {
        items.clear();
        Record("RemoveAllItems");
    }

    void SetEncodeEnabled(bool on) override { Record(std::string("Encode ") + (on ? "on" : "off")); }
    void SetDecodeEnabled(bool on) override { Record(std::string("Decode ") + (on ? "on" : "off")); }
    void SetDropEnabled(bool on) override { Record(std::string("Drop ") + (on ? "on" : "off")); }

    bool MergeChecked() const override { return merge_checked; }
    void UncheckMerge() override
    {
        merge_checked = false;
        Record("UncheckMerge");
    }
    std::string MergeFileName() const override { return merge_file_name; }

    void SetGauge1Max(int value) override { Record("Gauge1Max " + std::to_string(value)); }
    void SetGauge1Progress(int value) override { Record("Gauge1 " + std::to_string(value)); }
    void SetGauge2Max(int value) override { Record("Gauge2Max " + std::to_string(value)); }
    void SetGauge2Progress(int value) override { Record("Gauge2 " + std::to_string(value)); }

    void AddLog(const std::string &text) override
    {
        logs.push_back(text);
        Record("Log " + text);
        if (on_report)
            on_report(text);
    }
    void SetState(const std::string &text) override
    {
        states.push_back(text);
        Record("State " + text);
        if (on_report)
            on_report(text);
    }

    // Not recorded in calls: how often it comes depends on how long the
    // file work takes.
    void KeepResponsive() override
    {
        if (on_keep_responsive)
            on_keep_responsive();
    }

    std::function<void()> on_keep_responsive;

    // Called with every log line and state text once it is recorded: a
    // test's way to act at a chosen step of a batch.
    std::function<void(const std::string &)> on_report;

    std::vector<std::string> items;
    bool merge_checked = false;
    std::string merge_file_name = "NO FILE";

    std::vector<std::string> calls;
    std::vector<std::string> logs;
    std::vector<std::string> states;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};
