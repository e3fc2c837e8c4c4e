#include "Unit1.h"

#include "CaptionColumns.h"
#include "Unit2.h"
#include "WindowClass.h"
#include "win32/EndWithCleanup.h"
#include "win32/SystemPath.h"

#include <commctrl.h>
#include <commdlg.h>
#include <algorithm>
#include <initializer_list>
#include <vector>

// Windows 7's headers and later declare it; the program is built for Vista
// and gets it from the systems that send it.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

const wchar_t kMainWindowClass[] = L"TMForm";

namespace {

constexpr int kClientWidth = 409;
constexpr int kClientHeight = 233;
constexpr int kItemHeight = 16;
constexpr int kItemTextIndent = 2;

// A fixed, single border with the system menu's close button and minimise,
// and no maximise.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

constexpr UINT kStartActionMessage = WM_APP + 1;
constexpr UINT kEndRunMessage = WM_APP + 2;
constexpr UINT_PTR kActivationTimer = 1;

// A control's place in the 96 dpi layout, relative to its parent's client
// area: the window's, or the group box's for the controls inside it.
struct TControlPlace {
    int id;
    bool in_group;
    int left, top, width, height;
};

// The rows of kLayout, by name.
enum TLayoutRow {
    kFileListBox,
    kBtnDoEncode,
    kLogCheckBox,
    kBtnDoDecode,
    kMergeCheckBox,
    kEditMergeFileName,
    kGroupBox,
    kStateText,
    kGauge1,
    kGauge2,
    kStatusBar,
};

constexpr TControlPlace kLayout[kControlCount] = {
    {kFileListBoxId, false, 8, 8, 393, 121},
    {kBtnDoEncodeId, false, 8, 136, 121, 25},
    {kLogCheckBoxId, false, 136, 168, 121, 17},
    {kBtnDoDecodeId, false, 136, 136, 113, 25},
    {kMergeCheckBoxId, false, 8, 168, 121, 17},
    {kEditMergeFileNameId, false, 8, 188, 249, 21},
    {kGroupBoxId, false, 264, 136, 137, 73},
    {kStateTextId, true, 8, 16, 121, 17},
    {kGauge1Id, true, 8, 32, 121, 17},
    {kGauge2Id, true, 8, 48, 121, 17},
    {kStatusBarId, false, 0, 214, kClientWidth, 19},
};

// A group box paints only its frame and title, and a parent that clips its
// children leaves the box's inside unpainted: the box fills it itself, and
// sends its children's colour questions on to the window, which answers
// for StateText.
LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT inside;
        GetClientRect(box, &inside);
        FillRect(reinterpret_cast<HDC>(wparam), &inside, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(box), message, wparam, lparam);
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, GroupBoxProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wparam, lparam);
}

// A key held with Alt reaches the list as WM_SYSKEYDOWN, for which the
// list asks its owner nothing: Delete is handed to the logic here, as the
// owner's WM_VKEYTOITEM hands it without Alt.
LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR form)
{
    switch (message) {
    case WM_SYSKEYDOWN:
        if (wparam == VK_DELETE) {
            reinterpret_cast<TMForm *>(form)->Logic().FileListBoxKeyDown(int(wparam));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, ListBoxProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wparam, lparam);
}

std::wstring Wide(const std::string &text)
{
    std::wstring wide;
    WideOf(text, wide);
    return wide;
}

}  // namespace

TMForm::TMForm(FileAccess &files) : logic_(*this, files)
{
    RegisterWindowClass(kMainWindowClass, WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true);
    window_ = CreateWindowExW(kExStyle, kMainWindowClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth,
                              kClientHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

TMForm::~TMForm()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    for (HFONT font : {font_, status_font_})
        if (font)
            DeleteObject(font);
    if (white_brush_)
        DeleteObject(white_brush_);
}

LRESULT CALLBACK TMForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    TMForm *form = WindowOwner<TMForm>(window, message, lparam);
    if (!form)
        return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCCREATE)
        form->window_ = window;  // before CreateWindowExW returns it
    const LRESULT result = form->Receive(message, wparam, lparam);
    if (message == WM_NCDESTROY)
        form->window_ = nullptr;
    return result;
}

LRESULT TMForm::Receive(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        white_brush_ = CreateSolidBrush(RGB(255, 255, 255));
        CreateControls();
        ApplyDpi(DpiOfWindow(window_));
        logic_.FormCreate();
        return 0;
    case WM_ACTIVATE:
        OnActivate(wparam);
        return 0;
    case WM_TIMER:
        if (wparam == kActivationTimer) {
            KillTimer(window_, kActivationTimer);
            logic_.FormActivate();
        }
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_VKEYTOITEM:
        if (HWND(lparam) == FileListBox) {
            const int key = LOWORD(wparam);
            logic_.FileListBoxKeyDown(key);
            return key == VK_DELETE ? -2 : -1;  // -2: the key is handled
        }
        break;
    case WM_MEASUREITEM: {
        auto *item = reinterpret_cast<MEASUREITEMSTRUCT *>(lparam);
        if (item->CtlID == kFileListBoxId) {
            item->itemHeight = UINT(ScaledToDpi(kItemHeight, dpi_));
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lparam);
        if (item->CtlID == kFileListBoxId) {
            DrawListItem(*item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC: {
        HDC target = reinterpret_cast<HDC>(wparam);
        if (HWND(lparam) == StateText) {
            SetBkColor(target, RGB(255, 255, 255));
            SetTextColor(target, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(white_brush_);
        }
        if (HWND(lparam) == EditMergeFileName) {
            SetBkColor(target, GetSysColor(COLOR_BTNFACE));
            SetTextColor(target, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(lparam);
        return 0;
    case WM_DPICHANGED: {
        ApplyDpi(HIWORD(wparam));
        const RECT *suggested = reinterpret_cast<const RECT *>(lparam);
        const SIZE frame = FrameSize();
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, frame.cx, frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case kStartActionMessage:
        logic_.RunStartAction();
        return 0;
    case kEndRunMessage:
        if (LForm)
            LForm->Destroy();
        DestroyWindow(window_);
        return 0;
    case WM_CLOSE:
        logic_.CloseQuery();
        return 0;
    // The session ends (sign-out, shutdown). Asked while a batch runs, the
    // program says it is busy and asks the system to wait; when the system
    // ends the session all the same, the batch's temporaries go with it
    // and the files that stood before stay as they were.
    case WM_QUERYENDSESSION:
        if (!logic_.BatchRunning())
            return TRUE;
        ShutdownBlockReasonCreate(window_, L"Tessel is writing a packed file.");
        return FALSE;
    case WM_ENDSESSION:
        if (wparam && logic_.BatchRunning())
            RemoveTemporariesAndExit();
        ShutdownBlockReasonDestroy(window_);
        return 0;
    case WM_DESTROY:
        logic_.FormDestroy();
        // The drop target lets go of the window while it is still whole.
        FileDrag.reset();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

HWND TMForm::CreateControl(HWND parent, const wchar_t *window_class, const wchar_t *text, DWORD style,
                          DWORD ex_style, int id)
{
    return CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

// Created in the tab order, which a window's children keep as their
// z-order; inside the group box StateText first, so that it lies over
// Gauge1, and Gauge1 over Gauge2.
void TMForm::CreateControls()
{
    FileDrag = std::make_unique<TFileDrag>(window_);
    FileDrag->OnDrop = [this](TFileDrag *sender) { logic_.FileDragDrop(sender->Files()); };
    FileListBox = CreateControl(window_, L"LISTBOX", L"",
                                WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                    LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT,
                                WS_EX_CLIENTEDGE, kFileListBoxId);
    SetWindowSubclass(FileListBox, ListBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
    BtnDoEncode = CreateControl(window_, L"BUTTON", L"Do Encode", WS_TABSTOP | BS_PUSHBUTTON, 0, kBtnDoEncodeId);
    LogCheckBox = CreateControl(window_, L"BUTTON", L"View log. messages.", WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                                kLogCheckBoxId);
    BtnDoDecode = CreateControl(window_, L"BUTTON", L"Do Decode", WS_TABSTOP | BS_PUSHBUTTON, 0, kBtnDoDecodeId);
    MergeCheckBox = CreateControl(window_, L"BUTTON", L"Merge as one file.", WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                                  kMergeCheckBoxId);
    EditMergeFileName = CreateControl(window_, L"EDIT", L"NO FILE", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
                                      WS_EX_CLIENTEDGE, kEditMergeFileNameId);
    GroupBox = CreateControl(window_, L"BUTTON", L"State", BS_GROUPBOX | WS_CLIPCHILDREN, 0, kGroupBoxId);
    SetWindowSubclass(GroupBox, GroupBoxProc, 0, 0);
    StateText = CreateControl(GroupBox, L"STATIC", L"- Welcome -",
                              SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | WS_BORDER, 0, kStateTextId);
    Gauge1 = std::make_unique<TGauge>(GroupBox, kGauge1Id, RGB(0, 0, 128));
    Gauge2 = std::make_unique<TGauge>(GroupBox, kGauge2Id, RGB(0, 128, 0));
    // Placed by the layout, not by the status bar's own docking.
    StatusBar = CreateControl(window_, STATUSCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0,
                              kStatusBarId);
    int one_part = -1;
    SendMessageW(StatusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&one_part));
}

// A rectangle of the 96 dpi layout at the window's resolution. Its edges
// are scaled, not its size, so that controls that meet or share a pixel
// row in the layout still do.
RECT TMForm::ScaledRect(int left, int top, int width, int height) const
{
    return RECT{ScaledToDpi(left, dpi_), ScaledToDpi(top, dpi_), ScaledToDpi(left + width, dpi_),
                ScaledToDpi(top + height, dpi_)};
}

// How many pixels wider than width a control must be for text in the
// window's font to show whole, beside the room its own drawing takes.
int TMForm::MissingWidth(const std::string &text, int width, int own_room) const
{
    const std::wstring wide = Wide(text);
    HDC target = GetDC(window_);
    HGDIOBJ old_font = SelectObject(target, font_);
    SIZE size = {};
    GetTextExtentPoint32W(target, wide.c_str(), int(wide.size()), &size);
    SelectObject(target, old_font);
    ReleaseDC(window_, target);
    const int missing = size.cx + ScaledToDpi(own_room, dpi_) - width;
    return missing > 0 ? missing : 0;
}

// Each column grows by what its widest caption lacks in the system's font
// (CaptionColumns.h).
void TMForm::WidenForCaptions(RECT (&places)[kControlCount])
{
    auto width = [&](int index) { return int(places[index].right - places[index].left); };
    // A push button's bevel and margins; a check box's box and the gap to its label.
    constexpr int kButtonRoom = 12;
    constexpr int kCheckRoom = 20;
    constexpr int kFrameRoom = 4;
    TColumnsLacking lacking;
    lacking.first = std::max(MissingWidth("Do Encode", width(kBtnDoEncode), kButtonRoom),
                             MissingWidth("Merge as one file.", width(kMergeCheckBox), kCheckRoom));
    lacking.second = std::max(MissingWidth("Do Decode", width(kBtnDoDecode), kButtonRoom),
                              MissingWidth("View log. messages.", width(kLogCheckBox), kCheckRoom));
    lacking.state = MissingWidth("100%", width(kGauge1), kFrameRoom);
    for (const std::string &text : StateTexts())
        lacking.state = std::max(lacking.state, MissingWidth(text, width(kStateText), kFrameRoom));
    // The rows of kLayout are in the order of TLayoutControl.
    const int grown = WidenColumns(lacking, [&](TLayoutControl control, int shift, int extra) {
        places[int(control)].left += shift;
        places[int(control)].right += shift + extra;
    });
    client_width_ = ScaledToDpi(kClientWidth, dpi_) + grown;
}

// Lays the window out, and makes its fonts, for this resolution.
void TMForm::ApplyDpi(int dpi)
{
    dpi_ = dpi;
    for (HFONT font : {font_, status_font_})
        if (font)
            DeleteObject(font);
    font_ = CreateDesignFont(dpi_);
    status_font_ = CreateStatusFont(dpi_);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    RECT places[kControlCount];
    for (int index = 0; index < kControlCount; index++) {
        const TControlPlace &place = kLayout[index];
        places[index] = ScaledRect(place.left, place.top, place.width, place.height);
    }
    WidenForCaptions(places);
    for (int index = 0; index < kControlCount; index++) {
        const TControlPlace &place = kLayout[index];
        HWND control = GetDlgItem(place.in_group ? GroupBox : window_, place.id);
        const RECT &area = places[index];
        SetWindowPos(control, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT font = place.id == kStatusBarId ? status_font_ : font_;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    Gauge1->SetFont(font_);
    Gauge2->SetFont(font_);
    SendMessageW(FileListBox, LB_SETITEMHEIGHT, 0, ScaledToDpi(kItemHeight, dpi_));
    // The items' widths change with the font: the sideways extent is measured again.
    list_extent_ = 0;
    SendMessageW(FileListBox, LB_SETHORIZONTALEXTENT, 0, 0);
    for (int index = 0; index < ItemCount(); index++)
        WidenListForText(Wide(ItemText(index)));
    const SIZE frame = FrameSize();
    SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE TMForm::FrameSize() const
{
    return FrameSizeForClient(client_width_, ScaledToDpi(kClientHeight, dpi_), kStyle, kExStyle, dpi_);
}

void TMForm::Show()
{
    if (!shown_before_) {
        shown_before_ = true;
        RECT frame;
        GetWindowRect(window_, &frame);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT &work = monitor.rcWork;
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetTimer(window_, kActivationTimer, TMFormLogic::ActivationWait, nullptr);
    }
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

int TMForm::Run()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        // The Tab key moves the focus through the controls, as in a dialog.
        if (window_ && IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

void TMForm::OnActivate(WPARAM wparam)
{
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus))
            focused_ = focus;
        return;
    }
    SetFocus(focused_ && IsWindowEnabled(focused_) ? focused_ : FileListBox);
    logic_.FormActivate();
}

void TMForm::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case kBtnDoEncodeId:
        logic_.BtnDoEncodeClick();
        break;
    case kBtnDoDecodeId:
        logic_.BtnDoDecodeClick();
        break;
    case kLogCheckBoxId:
        logic_.LogCheckBoxClick();
        break;
    case kMergeCheckBoxId:
        logic_.MergeCheckBoxClick();
        break;
    default:
        break;
    }
}

// Motion over the window's own client area: not over a control, which
// includes the controls that let the pointer through to the window
// (StateText, the group box).
void TMForm::OnMouseMove(LPARAM lparam)
{
    const POINT point = {short(LOWORD(lparam)), short(HIWORD(lparam))};
    if (ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE) == window_)
        logic_.FormMouseMove();
}

void TMForm::DrawListItem(const DRAWITEMSTRUCT &item) const
{
    HDC target = item.hDC;
    if (item.itemID != UINT(-1)) {
        const bool selected = item.itemState & ODS_SELECTED;
        SetBkColor(target, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(target, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ExtTextOutW(target, 0, 0, ETO_OPAQUE, &item.rcItem, nullptr, 0, nullptr);
        const LRESULT length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
        std::vector<wchar_t> text(size_t(length > 0 ? length : 0) + 1);
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        RECT where = item.rcItem;
        where.left += ScaledToDpi(kItemTextIndent, dpi_);
        HGDIOBJ old_font = SelectObject(target, font_);
        SetBkMode(target, TRANSPARENT);
        DrawTextW(target, text.data(), -1, &where, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(target, old_font);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(target, &item.rcItem);
}

// The list scrolls sideways only for an item wider than itself.
void TMForm::WidenListForText(const std::wstring &text)
{
    HDC target = GetDC(FileListBox);
    HGDIOBJ old_font = SelectObject(target, font_);
    SIZE size = {};
    GetTextExtentPoint32W(target, text.c_str(), int(text.size()), &size);
    SelectObject(target, old_font);
    ReleaseDC(FileListBox, target);
    const int width = size.cx + 2 * ScaledToDpi(kItemTextIndent, dpi_);
    if (width <= list_extent_)
        return;
    list_extent_ = width;
    SendMessageW(FileListBox, LB_SETHORIZONTALEXTENT, WPARAM(list_extent_), 0);
}

HWND TMForm::ButtonOf(TButtonId button) const
{
    return button == TButtonId::DoEncode ? BtnDoEncode : BtnDoDecode;
}

HWND TMForm::CheckBoxOf(TCheckBoxId box) const
{
    return box == TCheckBoxId::Log ? LogCheckBox : MergeCheckBox;
}

// ---- the controls, as the logic uses them ----------------------------------

int TMForm::ItemCount() const
{
    return int(SendMessageW(FileListBox, LB_GETCOUNT, 0, 0));
}

std::string TMForm::ItemText(int index) const
{
    const LRESULT length = SendMessageW(FileListBox, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR)
        return {};
    std::vector<wchar_t> text(size_t(length) + 1);
    SendMessageW(FileListBox, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return Utf8Of(std::wstring(text.data(), size_t(length)));
}

void TMForm::AddItem(const std::string &path)
{
    const std::wstring text = Wide(path);
    SendMessageW(FileListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    WidenListForText(text);
}

int TMForm::SelectedIndex() const
{
    const LRESULT index = SendMessageW(FileListBox, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : int(index);
}

void TMForm::SelectItem(int index)
{
    SendMessageW(FileListBox, LB_SETCURSEL, WPARAM(index), 0);
}

void TMForm::ClearSelection()
{
    SendMessageW(FileListBox, LB_SETCURSEL, WPARAM(-1), 0);
}

void TMForm::RemoveItem(int index)
{
    SendMessageW(FileListBox, LB_DELETESTRING, WPARAM(index), 0);
}

void TMForm::RemoveAllItems()
{
    SendMessageW(FileListBox, LB_RESETCONTENT, 0, 0);
    list_extent_ = 0;
    SendMessageW(FileListBox, LB_SETHORIZONTALEXTENT, 0, 0);
}

void TMForm::SetButtonEnabled(TButtonId button, bool enabled)
{
    EnableWindow(ButtonOf(button), enabled ? TRUE : FALSE);
}

void TMForm::FocusButton(TButtonId button)
{
    SetFocus(ButtonOf(button));
}

bool TMForm::Checked(TCheckBoxId box) const
{
    return SendMessageW(CheckBoxOf(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TMForm::ShowChecked(TCheckBoxId box, bool checked)
{
    SendMessageW(CheckBoxOf(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TMForm::SetMergeFileNameText(const std::string &text)
{
    SetWindowTextW(EditMergeFileName, Wide(text).c_str());
}

void TMForm::SetStateText(const std::string &text)
{
    SetWindowTextW(StateText, Wide(text).c_str());
    UpdateWindow(StateText);
}

void TMForm::ShowGauge(TGaugeId gauge, const TGaugeModel &values)
{
    (gauge == TGaugeId::Gauge1 ? Gauge1 : Gauge2)->Show(values);
}

void TMForm::SetStatusText(const std::string &text)
{
    SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void TMForm::AppendLogLine(const std::string &line)
{
    if (LForm)
        LForm->AddLine(line);
}

void TMForm::SetDropEnabled(bool enabled)
{
    FileDrag->SetEnableDrop(enabled);
}

bool TMForm::DropPaths(const std::vector<std::string> &paths)
{
    return FileDrag->DropPaths(paths);
}

void TMForm::SetCaption(const std::string &caption)
{
    SetWindowTextW(window_, Wide(caption).c_str());
}

void TMForm::ShowLogWindow()
{
    if (LForm)
        SetWindowPos(LForm->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TMForm::HideLogWindow()
{
    if (LForm)
        ShowWindow(LForm->Handle(), SW_HIDE);
}

void TMForm::DockLogWindow(bool match_width)
{
    if (!LForm)
        return;
    RECT main_frame, log_frame;
    GetWindowRect(window_, &main_frame);
    GetWindowRect(LForm->Handle(), &log_frame);
    const int width = match_width ? main_frame.right - main_frame.left : log_frame.right - log_frame.left;
    SetWindowPos(LForm->Handle(), nullptr, main_frame.left, main_frame.bottom, width,
                 log_frame.bottom - log_frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TMForm::RunSaveDialog(TSaveDialogRequest &request)
{
    // "description|pattern" becomes the dialog's "description\0pattern\0\0".
    std::wstring filter = Wide(request.Filter);
    for (wchar_t &character : filter)
        if (character == L'|')
            character = L'\0';
    filter.append(2, L'\0');
    const std::wstring title = Wide(request.Title);
    const std::wstring default_ext = Wide(request.DefaultExt);
    std::vector<wchar_t> file(32768);
    const std::wstring start = Wide(request.FileName);
    start.copy(file.data(), file.size() - 1);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = default_ext.c_str();
    // Picking a file that exists asks nothing: it is replaced by the merged
    // file only once a batch has written that in full.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&dialog))
        return false;
    request.FileName = Utf8Of(file.data());
    return true;
}

// Paint and the messages other programs and the system send (the shell's
// hang checks among them) are served; input and posted messages stay
// queued for the message loop, after the batch. A window that never
// validates would keep its paint message: a few rounds are enough.
void TMForm::ServeWindowSystem()
{
    MSG message;
    for (int round = 0; round < 64; round++) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE))
            break;
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        DispatchMessageW(&message);
    }
}

void TMForm::RedrawWhole()
{
    constexpr UINT kWhole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
    RedrawWindow(window_, nullptr, nullptr, kWhole);
    if (LForm && IsWindowVisible(LForm->Handle()))
        RedrawWindow(LForm->Handle(), nullptr, nullptr, kWhole);
}

void TMForm::RedrawChanged()
{
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TMForm::PostStartAction()
{
    PostMessageW(window_, kStartActionMessage, 0, 0);
}

// Posted, so that the window is not destroyed under the handler of the
// click or close that asked for it.
void TMForm::EndRun()
{
    PostMessageW(window_, kEndRunMessage, 0, 0);
}
