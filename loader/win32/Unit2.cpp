#include "Unit2.h"

#include "Dpi.h"
#include "WindowClass.h"
#include "win32/SystemPath.h"

#include <richedit.h>
#include <string>

TLForm *LForm = nullptr;
const wchar_t kLogWindowClass[] = L"TLForm";

namespace {

constexpr int kDeleteKey = 46;

// A library of the system's, from the system's folder only: by its name
// alone it would be looked for first in the program's folder, which for a
// program unpacked from the zip may be Downloads or any folder others write to.
HMODULE SystemLibrary(const wchar_t *name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Msftedit.dll's rich edit (RICHEDIT50W); where it is missing, the older
// one of Riched20.dll.
const wchar_t *RichEditClass()
{
    static const wchar_t *name = [] {
        if (SystemLibrary(L"Msftedit.dll"))
            return L"RICHEDIT50W";
        SystemLibrary(L"Riched20.dll");
        return RICHEDIT_CLASSW;
    }();
    return name;
}

// A tool window's thin title bar and a frame to resize by, and no system
// menu: no title-bar buttons at all.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

}  // namespace

TLForm::TLForm(HWND owner)
{
    RegisterWindowClass(kLogWindowClass, WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // Its outer size and place as created; the main window's first
    // activation moves it under the main window before it is first shown.
    window_ = CreateWindowExW(kExStyle, kLogWindowClass, L"LOG", kStyle, 680, 105, 491, 230, owner, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!LForm)
        LForm = this;
}

TLForm::~TLForm()
{
    Destroy();
    if (LForm == this)
        LForm = nullptr;
}

void TLForm::Destroy()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    LogEdit = nullptr;
    if (font_)
        DeleteObject(font_);
    font_ = nullptr;
}

bool TLForm::ViewAtEnd() const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(LogEdit, SB_VERT, &info) || info.nMax <= 0)
        return true;
    return info.nPos + int(info.nPage) > info.nMax;
}

void TLForm::ShowEnd()
{
    SendMessageW(LogEdit, WM_VSCROLL, SB_BOTTOM, 0);
}

// A line is a paragraph of its own: each line after the first begins with
// the paragraph break, so that the text ends in no empty line.
void TLForm::AddLine(const std::string &line)
{
    if (!LogEdit)
        return;
    std::wstring text;
    WideOf(line, text);
    if (has_lines_)
        text.insert(text.begin(), L'\r');
    has_lines_ = true;
    // A hidden memo keeps no view: it follows the end as it did when last seen.
    const bool at_end = IsWindowVisible(LogEdit) ? ViewAtEnd() : follow_end_;
    follow_end_ = at_end;
    // The user's selection and view are kept when the view is elsewhere.
    CHARRANGE selection;
    SendMessageW(LogEdit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LRESULT first_visible = SendMessageW(LogEdit, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(LogEdit, WM_SETREDRAW, FALSE, 0);
    CHARRANGE end = {-1, -1};
    SendMessageW(LogEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    SendMessageW(LogEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(LogEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    if (at_end) {
        ShowEnd();
    } else {
        const LRESULT now_first = SendMessageW(LogEdit, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageW(LogEdit, EM_LINESCROLL, 0, first_visible - now_first);
    }
    SendMessageW(LogEdit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(LogEdit, nullptr, TRUE);
}

void TLForm::LogEditKeyDown(int key)
{
    if (key != kDeleteKey)
        return;
    SetWindowTextW(LogEdit, L"");
    has_lines_ = false;
    follow_end_ = true;
}

LRESULT CALLBACK TLForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    TLForm *form = WindowOwner<TLForm>(window, message, lparam);
    if (!form)
        return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCCREATE)
        form->window_ = window;  // before CreateWindowExW returns it
    return form->Receive(message, wparam, lparam);
}

LRESULT TLForm::Receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: {
        RECT client;
        GetClientRect(window_, &client);
        LogEdit = CreateWindowExW(WS_EX_CLIENTEDGE, RichEditClass(), L"",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                      ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                                  0, 0, client.right, client.bottom, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLogEditId)),
                                  GetModuleHandleW(nullptr), nullptr);
        font_ = CreateMemoFont();
        SendMessageW(LogEdit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        // No line wrapping: a long line is reached by the sideways scroll bar.
        SendMessageW(LogEdit, EM_SETTARGETDEVICE, 0, 1);
        // The memo's own limit is 32767 characters; a log grows past it.
        SendMessageW(LogEdit, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
        SendMessageW(LogEdit, EM_SETEVENTMASK, 0, ENM_KEYEVENTS);
        return 0;
    }
    case WM_SIZE:
        if (LogEdit) {
            const bool follow = IsWindowVisible(LogEdit) ? ViewAtEnd() : follow_end_;
            MoveWindow(LogEdit, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            if (follow)
                ShowEnd();
        }
        return 0;
    case WM_NOTIFY: {
        const auto *header = reinterpret_cast<const NMHDR *>(lparam);
        if (header->hwndFrom == LogEdit && header->code == EN_MSGFILTER) {
            const auto *filter = reinterpret_cast<const MSGFILTER *>(lparam);
            // With Alt held the key comes as WM_SYSKEYDOWN.
            if (filter->msg == WM_KEYDOWN || filter->msg == WM_SYSKEYDOWN)
                LogEditKeyDown(int(filter->wParam));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        // Shown again: the view goes to the end when it followed it.
        if ((reinterpret_cast<const WINDOWPOS *>(lparam)->flags & SWP_SHOWWINDOW) && follow_end_)
            ShowEnd();
        break;
    case WM_CLOSE:
        return 0;  // hidden through the main window's "View log. messages."
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}
