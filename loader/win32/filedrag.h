// TFileDrag makes the window that owns it a target for files dropped from
// the shell. It puts its own message handler in front of the window's
// (SetWindowLongPtrW with GWLP_WNDPROC): a WM_DROPFILES is read into Files
// and announced through OnDrop, every other message passes on unchanged to
// the window's own handler, whose result comes back unchanged.
#pragma once

#include "DropList.h"

#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

class TFileDrag : public TDropList {
public:
    // Binds to owner when it is a window; otherwise no drop can arrive.
    explicit TFileDrag(HWND owner);
    ~TFileDrag() override;
    TFileDrag(const TFileDrag &) = delete;
    TFileDrag &operator=(const TFileDrag &) = delete;

    // Registers (true) or unregisters (false) the owner as a drop target, on
    // every write.
    void SetEnableDrop(bool enable);

    std::function<void(TFileDrag *sender)> OnDrop;

    // The size, in characters, that the path buffer of the most recent
    // drop ended with.
    size_t LastPathBufferSize() const { return last_buffer_size_; }

private:
    static LRESULT CALLBACK HookEntry(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void HookOwner(HWND owner);
    void UnhookOwner();
    void HandleDrop(HDROP drop);
    void AnnounceDrop() override;

    HWND OwnerWindow = nullptr;
    WNDPROC PreviousHandler = nullptr;
    size_t last_buffer_size_ = 0;
};
