// The batch's front end on a terminal: the file list comes from the
// command line, log lines go to standard output and failure lines to
// standard error, each failure of a file call followed there by the
// system's reason ("tessel-cli: X: No such file or directory"); when quiet,
// only the failure lines are shown. The per-file gauge becomes a progress
// line on standard error when that is a terminal.
#pragma once

#include "BatchFrontEnd.h"

#include <string>
#include <utility>
#include <vector>

class ConsoleFrontEnd final : public BatchFrontEnd {
public:
    ConsoleFrontEnd(std::vector<std::string> files, bool quiet);

    // The file list, when it is known only after the front end is made.
    void SetItems(std::vector<std::string> files) { files_ = std::move(files); }

    // Every output goes to standard output (-c): a failed file call about
    // a path that is none of the listed files is told as one about
    // standard output.
    void WriteOutputsToStandardOutput() { outputs_to_stdout_ = true; }

    // Makes this window the one that the codec's progress callback moves.
    void FollowCodecProgress();

    int ItemCount() const override { return static_cast<int>(files_.size()); }
    std::string ItemText(int index) const override { return files_[static_cast<size_t>(index)]; }
    void SelectItem(int index) override { current_ = index; }
    void ClearSelection() override;
    void RemoveAllItems() override { files_.clear(); }

    void SetEncodeEnabled(bool) override {}
    void SetDecodeEnabled(bool) override {}
    void SetDropEnabled(bool) override {}

    bool MergeChecked() const override { return merge_checked_; }
    void UncheckMerge() override { merge_checked_ = false; }
    std::string MergeFileName() const override { return merge_path_; }
    void SetMergeTarget(const std::string &path);

    void SetGauge1Max(int value) override { gauge_max_ = value; }
    void SetGauge1Progress(int value) override;
    void SetGauge2Max(int) override {}
    void SetGauge2Progress(int) override {}

    // For a batch worked on by several processes, in place of the per-file
    // gauge: how many of its files are done.
    void ShowFilesDone(size_t done, size_t total);

    void AddLog(const std::string &text) override;
    void AddFailure(const std::string &text, const std::string &path = {}, int error = 0) override;
    void SetState(const std::string &) override {}

private:
    void ClearProgressLine();

    std::vector<std::string> files_;
    bool quiet_;
    bool show_progress_;
    bool outputs_to_stdout_ = false;
    bool merge_checked_ = false;
    std::string merge_path_;
    int current_ = -1;
    int gauge_max_ = 0;
    int shown_percent_ = -1;
};
