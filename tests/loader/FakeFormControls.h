// The main window's controls as plain values, for the window logic's tests:
// what each control shows, and how often the logic asked for the operations
// a window toolkit carries out (dialogs, redraws, serving the window system).
#pragma once

#include "MFormControls.h"
#include "MFormLogic.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Setters overwrite public fields, so a test reads the last value shown, while counters and
// vectors keep the history of calls. Control goes back to the logic or the test only through
// DropPaths, on_serve and on_end_run.
class FakeFormControls final : public TMFormControls {
public:
    // The logic the drop target hands its drops to, as a window's OnDrop does.
    TMFormLogic *logic = nullptr;

    int ItemCount() const override { return int(items.size()); }
    // An index of -1 becomes a huge size_t, so at() throws instead of reading outside the list.
    std::string ItemText(int index) const override { return items.at(size_t(index)); }
    void AddItem(const std::string &path) override { items.push_back(path); }
    int SelectedIndex() const override { return selected; }
    void SelectItem(int index) override { selected = index; }
    void ClearSelection() override { selected = -1; }
    // The index must name an existing item, since erase doesn't check it. The selection is lost
    // whichever item was removed.
    void RemoveItem(int index) override
    {
        items.erase(items.begin() + index);
        selected = -1;
    }
    void RemoveAllItems() override
    {
        items.clear();
        selected = -1;
    }

    void SetButtonEnabled(TButtonId button, bool enabled) override { enabled_buttons[Index(button)] = enabled; }
    void FocusButton(TButtonId button) override { focused.push_back(button); }

    bool Checked(TCheckBoxId box) const override { return checked[Index(box)]; }
    // Counts the call even when the value stays the same, so a test can notice a needless update.
    void ShowChecked(TCheckBoxId box, bool value) override
    {
        checked[Index(box)] = value;
        show_checked_calls++;
    }

    void SetMergeFileNameText(const std::string &text) override { merge_file_name_text = text; }
    void SetStateText(const std::string &text) override { state_text = text; }
    void ShowGauge(TGaugeId gauge, const TGaugeModel &values) override
    {
        gauges[Index(gauge)] = values;
        gauge_shows[Index(gauge)]++;
    }
    void SetStatusText(const std::string &text) override { status_text = text; }
    void AppendLogLine(const std::string &line) override { log.push_back(line); }

    void SetDropEnabled(bool enabled) override { drop_enabled = enabled; }
    // While drops are off the logic never hears of the paths. Without a logic set, an enabled
    // target still reports the drop as taken.
    bool DropPaths(const std::vector<std::string> &paths) override
    {
        if (!drop_enabled)
            return false;
        if (logic)
            logic->FileDragDrop(paths);
        return true;
    }
    void SetCaption(const std::string &text) override { caption = text; }

    void ShowLogWindow() override
    {
        log_window_shown = true;
        log_window_shows++;
    }
    void HideLogWindow() override
    {
        log_window_shown = false;
        log_window_hides++;
    }
    void DockLogWindow(bool match_width) override { docks.push_back(match_width); }

    bool RunSaveDialog(TSaveDialogRequest &request) override
    {
        // Copied before the answer is filled in, so dialog_runs holds what the logic asked for and
        // not the name that came back. On a cancel the request's FileName is left as it was.
        dialog_runs.push_back(request);
        if (!dialog_answer)
            return false;
        request.FileName = *dialog_answer;
        return true;
    }

    // The hook runs inside the call, after the count has gone up, so a test can act in the middle
    // of whatever the logic is doing.
    void ServeWindowSystem() override
    {
        serves++;
        if (on_serve)
            on_serve();
    }
    void RedrawWhole() override { whole_redraws++; }
    void RedrawChanged() override { changed_redraws++; }
    void PostStartAction() override { start_action_posts++; }
    void EndRun() override
    {
        end_runs++;
        if (on_end_run)
            on_end_run();
    }

    // These map an id to its slot in the two-element arrays. Whatever isn't the first id gets slot
    // 1, so a third id would share that slot until the arrays and these functions grow.
    static int Index(TButtonId button) { return button == TButtonId::DoEncode ? 0 : 1; }
    static int Index(TCheckBoxId box) { return box == TCheckBoxId::Log ? 0 : 1; }
    static int Index(TGaugeId gauge) { return gauge == TGaugeId::Gauge1 ? 0 : 1; }

    std::vector<std::string> items;
    int selected = -1;
    bool enabled_buttons[2] = {true, true};
    std::vector<TButtonId> focused;  // every focus given, in order
    bool checked[2] = {false, false};
    int show_checked_calls = 0;
    std::string merge_file_name_text = "NO FILE";
    std::string state_text = "- Welcome -";
    TGaugeModel gauges[2];
    int gauge_shows[2] = {0, 0};
    std::string status_text;
    std::vector<std::string> log;
    bool drop_enabled = true;  // as the drop target is made
    std::string caption;
    bool log_window_shown = false;
    int log_window_shows = 0;
    int log_window_hides = 0;
    std::vector<bool> docks;
    // An optional that holds an empty string still confirms, with an empty name; only one without
    // a value cancels.
    std::optional<std::string> dialog_answer;  // the name to confirm; cancels when empty
    std::vector<TSaveDialogRequest> dialog_runs;
    int serves = 0;
    std::function<void()> on_serve;
    int whole_redraws = 0;
    int changed_redraws = 0;
    int start_action_posts = 0;
    int end_runs = 0;
    std::function<void()> on_end_run;
};
