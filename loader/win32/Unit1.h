// The main window MForm in Win32: the controls of the window's layout, each
// a child window with the control id below, drawn here, and the window's
// events handed to the form logic (MFormLogic.h), which holds all of the
// window's behaviour. A test finds the window by its class "TMForm" and its
// controls by their ids.
#pragma once

#include "Dpi.h"
#include "MFormControls.h"
#include "MFormLogic.h"
#include "TGauge.h"
#include "filedrag.h"

#include <memory>
#include <windows.h>

class FileAccess;

enum TMFormControlId : int {
    kFileListBoxId = 101,  // LISTBOX, owner-drawn
    kBtnDoEncodeId = 102,
    kLogCheckBoxId = 103,
    kBtnDoDecodeId = 104,
    kMergeCheckBoxId = 105,
    kEditMergeFileNameId = 106,  // EDIT, read-only
    kGroupBoxId = 107,
    // Children of the group box:
    kStateTextId = 108,  // STATIC
    kGauge1Id = 109,     // TGauge
    kGauge2Id = 110,     // TGauge
    kStatusBarId = 111,  // msctls_statusbar32
};
constexpr int kControlCount = 11;

class TMForm : public TMFormControls {
public:
    explicit TMForm(FileAccess &files);
    ~TMForm() override;
    TMForm(const TMForm &) = delete;
    TMForm &operator=(const TMForm &) = delete;

    HWND Handle() const { return window_; }
    TMFormLogic &Logic() { return logic_; }
    // Shows the window, centred on the screen the first time.
    void Show();
    // Runs the message loop until the window is gone; the run's exit status.
    int Run();

    // TMFormControls
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    void AddItem(const std::string &path) override;
    int SelectedIndex() const override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetButtonEnabled(TButtonId button, bool enabled) override;
    void FocusButton(TButtonId button) override;
    bool Checked(TCheckBoxId box) const override;
    void ShowChecked(TCheckBoxId box, bool checked) override;
    void SetMergeFileNameText(const std::string &text) override;
    void SetStateText(const std::string &text) override;
    void ShowGauge(TGaugeId gauge, const TGaugeModel &values) override;
    void SetStatusText(const std::string &text) override;
    void AppendLogLine(const std::string &line) override;
    void SetDropEnabled(bool enabled) override;
    bool DropPaths(const std::vector<std::string> &paths) override;
    void SetCaption(const std::string &caption) override;
    void ShowLogWindow() override;
    void HideLogWindow() override;
    void DockLogWindow(bool match_width) override;
    bool RunSaveDialog(TSaveDialogRequest &request) override;
    void ServeWindowSystem() override;
    void RedrawWhole() override;
    void RedrawChanged() override;
    void PostStartAction() override;
    void EndRun() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Receive(UINT message, WPARAM wparam, LPARAM lparam);
    void CreateControls();
    HWND CreateControl(HWND parent, const wchar_t *window_class, const wchar_t *text, DWORD style, DWORD ex_style,
                       int id);
    void ApplyDpi(int dpi);
    int MissingWidth(const std::string &text, int width, int own_room) const;
    void WidenForCaptions(RECT (&places)[kControlCount]);
    SIZE FrameSize() const;
    RECT ScaledRect(int left, int top, int width, int height) const;
    void OnCommand(int id, int code);
    void DrawListItem(const DRAWITEMSTRUCT &item) const;
    void OnMouseMove(LPARAM lparam);
    void OnActivate(WPARAM wparam);
    void WidenListForText(const std::wstring &text);
    HWND ButtonOf(TButtonId button) const;
    HWND CheckBoxOf(TCheckBoxId box) const;

    TMFormLogic logic_;
    HWND window_ = nullptr;
    int dpi_ = kDesignDpi;
    int client_width_ = 0;  // the layout's, widened for the captions
    HFONT font_ = nullptr;
    HFONT status_font_ = nullptr;
    HBRUSH white_brush_ = nullptr;
    bool shown_before_ = false;
    HWND focused_ = nullptr;  // the control to give the focus back to
    int list_extent_ = 0;     // the widest item's width, in pixels

    // Components, in the order of their declaration.
    std::unique_ptr<TFileDrag> FileDrag;
    HWND FileListBox = nullptr;
    HWND BtnDoEncode = nullptr;
    HWND LogCheckBox = nullptr;
    HWND BtnDoDecode = nullptr;
    HWND MergeCheckBox = nullptr;
    HWND EditMergeFileName = nullptr;
    HWND GroupBox = nullptr;
    std::unique_ptr<TGauge> Gauge2;
    std::unique_ptr<TGauge> Gauge1;
    HWND StateText = nullptr;
    HWND StatusBar = nullptr;
};

// The window class of the main window.
extern const wchar_t kMainWindowClass[];
