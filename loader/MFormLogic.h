// The main window's behaviour, written once for every window toolkit: the
// start-up report, the handlers of the main window's events, the log and
// state operations the jobs report through, the progress bridge, and the
// frame around a batch (no input while it runs, a close carried out after
// it, the windows kept drawn and answering). The toolkit's main window
// TMForm owns one, implements TMFormControls on its controls, and calls the
// handler named for each event; the jobs see the logic as their front end.
#pragma once

#include "BatchFrontEnd.h"
#include "MFormControls.h"
#include "TesselArguments.h"

#include <chrono>
#include <string>
#include <vector>

class FileAccess;
struct TCodecEntries;

class TMFormLogic : public BatchFrontEnd {
public:
    // How often, at most, a running batch draws both windows whole.
    static constexpr int WholeRedrawInterval = 100;  // milliseconds
    // How often, at most, it serves the window system's events.
    static constexpr int ServeInterval = 100;  // milliseconds
    // How long after the window is first shown the toolkit runs
    // FormActivate itself: without a window manager, or where the desktop
    // keeps a program from taking the focus, no activation may come until
    // the user clicks the window, and start-up does not wait for that.
    static constexpr int ActivationWait = 200;  // milliseconds

    // files is what the batches read and write through.
    TMFormLogic(TMFormControls &controls, FileAccess &files);
    ~TMFormLogic() override;

    // Paths named on the command line, taken like a drop after the start-up
    // report, and the batch to run on them then, if any.
    void SetOpenWithPaths(std::vector<std::string> paths);
    void SetStartAction(TStartAction action);

    // Handlers, each called by the toolkit on its event.
    void FormCreate();
    // On every activation; the first one gives the start-up report, then
    // hands the command line's paths to the drop target.
    void FormActivate();
    bool FirstActivationPending() const { return FirstActivation; }
    void FormDestroy();
    void BtnDoEncodeClick();
    void BtnDoDecodeClick();
    // After the box's state changed, by the user or by ShowChecked.
    void LogCheckBoxClick();
    void MergeCheckBoxClick();
    // key: the virtual-key code (46 is Delete), whatever the modifiers.
    void FileListBoxKeyDown(int key);
    // Motion over the main window's own client area, outside its controls.
    void FormMouseMove();
    // The drop target's paths of one drop, in its order.
    void FileDragDrop(const std::vector<std::string> &files);
    // The window manager or the user asks to close the main window. Carried
    // out at once (EndRun) at rest; during a batch, once the batch has ended.
    void CloseQuery();
    // Posted by FormActivate through PostStartAction.
    void RunStartAction();

    // Sets a check box as another part of the program does: a change runs
    // the box's handler, as a click does; the state it already has runs nothing.
    void SetChecked(TCheckBoxId box, bool checked);

    // The progress bridge: moves Gauge1 to the codec's progress count and
    // keeps the windows drawn and answering.
    void UpdateProgress();

    bool BatchRunning() const { return batch_running_; }
    std::string MergeFileName() const override { return merge_file_name_; }

    // BatchFrontEnd
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void RemoveAllItems() override;
    void SetEncodeEnabled(bool enabled) override;
    void SetDecodeEnabled(bool enabled) override;
    void SetDropEnabled(bool enabled) override;
    bool MergeChecked() const override;
    void UncheckMerge() override;
    void SetGauge1Max(int value) override;
    void SetGauge1Progress(int value) override;
    void SetGauge2Max(int value) override;
    void SetGauge2Progress(int value) override;
    // One line to the log window's memo (a carriage return inside starts a
    // further line) and the whole text to the status bar.
    void AddLog(const std::string &text) override;
    void SetState(const std::string &text) override;
    void KeepResponsive() override;

private:
    using BatchRun = void (*)(BatchFrontEnd &, const TCodecEntries &, FileAccess &);
    void RunBatch(TButtonId button, BatchRun batch);
    void ReportCodecReady();
    void ReportCodecMissing();
    void KeepWindowsDrawn();
    void MarkShownChanged() { shown_changed_ = true; }

    void ChangeGauge(TGaugeId gauge, bool shown_changed);

    TMFormControls &controls_;
    FileAccess &files_;
    bool FirstActivation = false;
    bool batch_running_ = false;
    bool close_after_batch_ = false;
    bool shown_changed_ = false;
    std::chrono::steady_clock::time_point last_whole_redraw_;
    std::chrono::steady_clock::time_point last_served_;
    TGaugeModel gauge1_;
    TGaugeModel gauge2_;
    std::string merge_file_name_ = "NO FILE";
    std::string last_dialog_name_;  // the save dialog starts at it
    std::vector<std::string> open_with_paths_;
    TStartAction start_action_ = TStartAction::None;
};

// The logic of the run's single main window, or null: the progress bridge
// reaches it from the codec's callback.
extern TMFormLogic *MFormLogic;

// Registered with the codec library: hands each progress report to the
// main window's logic.
extern "C" void ProgressCallback(void);

// The about banner's four lines, each ending in a carriage return.
std::string AboutBanner();
