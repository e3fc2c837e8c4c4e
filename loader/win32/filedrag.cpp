#include "filedrag.h"

#include "win32/SystemPath.h"


namespace {

// The window property under which the hooked window finds its component.
const wchar_t kComponentProperty[] = L"TFileDrag";

constexpr size_t kFirstPathBuffer = 128;  // characters

}  // namespace

TFileDrag::TFileDrag(HWND owner)
{
    HookOwner(owner);
    SetEnableDrop(true);
}

TFileDrag::~TFileDrag()
{
    UnhookOwner();
    SetEnableDrop(false);
}

void TFileDrag::HookOwner(HWND owner)
{
    if (!owner || !IsWindow(owner))
        return;
    OwnerWindow = owner;
    SetPropW(owner, kComponentProperty, this);
    PreviousHandler = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFileDrag::HookEntry)));
}

// A window already destroyed takes neither call, which is no error.
void TFileDrag::UnhookOwner()
{
    if (!OwnerWindow || !IsWindow(OwnerWindow))
        return;
    SetWindowLongPtrW(OwnerWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousHandler));
    RemovePropW(OwnerWindow, kComponentProperty);
}

void TFileDrag::SetEnableDrop(bool enable)
{
    enable_drop_ = enable;
    if (OwnerWindow && IsWindow(OwnerWindow))
        DragAcceptFiles(OwnerWindow, enable ? TRUE : FALSE);
}

LRESULT CALLBACK TFileDrag::HookEntry(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto *component = static_cast<TFileDrag *>(GetPropW(window, kComponentProperty));
    if (!component)
        return DefWindowProcW(window, message, wparam, lparam);
    return component->WndProc(window, message, wparam, lparam);
}

LRESULT TFileDrag::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DROPFILES) {
        HandleDrop(reinterpret_cast<HDROP>(wparam));
        return 0;
    }
    // The window's own handler may unhook this component (it destroys it
    // with the window): its address is taken before the call.
    const WNDPROC previous = PreviousHandler;
    return CallWindowProcW(previous, window, message, wparam, lparam);
}

// One path buffer serves the whole drop: it grows only for a path longer
// than any before it.
void TFileDrag::HandleDrop(HDROP drop)
{
    std::vector<wchar_t> buffer(kFirstPathBuffer);
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; i++) {
        const size_t needed = size_t(DragQueryFileW(drop, i, nullptr, 0)) + 1;
        if (buffer.size() < needed)
            buffer = std::vector<wchar_t>(needed);
        const UINT length = DragQueryFileW(drop, i, buffer.data(), UINT(buffer.size()));
        paths.push_back(Utf8Of(std::wstring(buffer.data(), length)));
    }
    last_buffer_size_ = buffer.size();
    DragFinish(drop);
    TakeDrop(std::move(paths));
}

void TFileDrag::AnnounceDrop()
{
    if (OnDrop)
        OnDrop(this);
}
