// What the main window's logic (MFormLogic.h) needs of a window toolkit:
// the controls of the main window and of the log window it touches, each
// by the operation the logic asks of it. The Qt window and the Win32 window
// implement it on their own controls and draw them; the logic's tests fake
// it. Texts are in the file system's own bytes (UTF-8 on Windows).
#pragma once

#include "GaugeModel.h"

#include <string>
#include <vector>

enum class TCheckBoxId { Log, Merge };
enum class TButtonId { DoEncode, DoDecode };
enum class TGaugeId { Gauge1, Gauge2 };

// The save-file dialog's settings, and on confirmation the chosen full path.
struct TSaveDialogRequest {
    std::string Title;
    std::string Filter;  // "description|pattern"
    std::string DefaultExt;
    std::string FileName;  // the name to start at; the chosen one afterwards
};

class TMFormControls {
public:
    virtual ~TMFormControls() = default;

    // FileListBox: items stay in the order added; at most one is selected.
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual void AddItem(const std::string &path) = 0;
    virtual int SelectedIndex() const = 0;  // -1 when none is selected
    virtual void SelectItem(int index) = 0;
    virtual void ClearSelection() = 0;
    virtual void RemoveItem(int index) = 0;
    virtual void RemoveAllItems() = 0;

    virtual void SetButtonEnabled(TButtonId button, bool enabled) = 0;
    // Gives the keyboard focus to the button.
    virtual void FocusButton(TButtonId button) = 0;

    // The box's state as shown. ShowChecked changes what the box shows and
    // runs nothing: the logic runs the box's handler itself.
    virtual bool Checked(TCheckBoxId box) const = 0;
    virtual void ShowChecked(TCheckBoxId box, bool checked) = 0;

    virtual void SetMergeFileNameText(const std::string &text) = 0;

    // StateText's new text, on the screen before the call returns.
    virtual void SetStateText(const std::string &text) = 0;
    // The gauge is to show these values: called when what it shows
    // changed (TGaugeModel's setters tell); drawn with the next redraw.
    virtual void ShowGauge(TGaugeId gauge, const TGaugeModel &values) = 0;

    virtual void SetStatusText(const std::string &text) = 0;
    // Appends one line to the log window's memo, shown or hidden.
    virtual void AppendLogLine(const std::string &line) = 0;

    virtual void SetDropEnabled(bool enabled) = 0;
    // The drop target takes these paths exactly as a drop of them (its
    // OnDrop runs), when drops are enabled; returns whether it took them.
    virtual bool DropPaths(const std::vector<std::string> &paths) = 0;
    virtual void SetCaption(const std::string &caption) = 0;

    // The log window: shown as it was laid out and in front, or hidden.
    virtual void ShowLogWindow() = 0;
    virtual void HideLogWindow() = 0;
    // Hangs the log window directly under the main window's frame, left
    // edges aligned; with match_width, as wide as the main window's frame.
    virtual void DockLogWindow(bool match_width) = 0;

    // Runs the save dialog modally; true when the user confirmed a name.
    virtual bool RunSaveDialog(TSaveDialogRequest &request) = 0;

    // While a batch holds the message loop:
    // serves the window system's waiting events other than user input and
    // timers (paint, expose, the window manager's liveness checks);
    virtual void ServeWindowSystem() = 0;
    // draws both windows whole and puts them on the screen;
    virtual void RedrawWhole() = 0;
    // draws now whatever of the main window changed since it was last drawn.
    virtual void RedrawChanged() = 0;

    // Runs the logic's RunStartAction from the message loop, once the
    // current event has been handled.
    virtual void PostStartAction() = 0;
    // Carries out a close of the main window that the logic allowed: the
    // message loop ends and the run with it.
    virtual void EndRun() = 0;
};
