// The log window LForm: a tool window "LOG" without title-bar buttons,
// hidden at start, resizable, filled by the read-only rich-edit memo
// LogEdit (window class RICHEDIT50W, control id kLogEditId), which holds
// one line per logged line and follows the end while its view is there.
// The Delete key empties it; a close from its frame is refused.
#pragma once

#include <string>
#include <windows.h>

constexpr int kLogEditId = 201;

class TLForm {
public:
    // owner: the main window, above which this window always stays.
    explicit TLForm(HWND owner);
    ~TLForm();
    TLForm(const TLForm &) = delete;
    TLForm &operator=(const TLForm &) = delete;

    HWND Handle() const { return window_; }
    HWND LogEditHandle() const { return LogEdit; }

    // One line (UTF-8), appended at the end.
    void AddLine(const std::string &line);
    void LogEditKeyDown(int key);

    void Destroy();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Receive(UINT message, WPARAM wparam, LPARAM lparam);
    bool ViewAtEnd() const;
    void ShowEnd();

    HWND window_ = nullptr;
    HWND LogEdit = nullptr;
    HFONT font_ = nullptr;
    bool has_lines_ = false;
    bool follow_end_ = true;  // the view was at the end when last looked at
};

// The run's single log window, or null.
extern TLForm *LForm;

// The window class of the log window.
extern const wchar_t kLogWindowClass[];
