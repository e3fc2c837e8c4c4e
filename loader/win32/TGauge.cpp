#include "TGauge.h"

#include "WindowClass.h"

#include <cstdio>

const wchar_t kGaugeClass[] = L"TGauge";

namespace {

COLORREF Inverse(COLORREF color)
{
    return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}

void Fill(HDC target, const RECT &area, COLORREF color)
{
    SetBkColor(target, color);
    ExtTextOutW(target, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

// The text, centred in bar, drawn only inside part.
void TextIn(HDC target, const RECT &bar, const RECT &part, const wchar_t *text, COLORREF color)
{
    if (part.right <= part.left)
        return;
    HRGN clip = CreateRectRgnIndirect(&part);
    SelectClipRgn(target, clip);
    SetTextColor(target, color);
    RECT where = bar;
    DrawTextW(target, text, -1, &where, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectClipRgn(target, nullptr);
    DeleteObject(clip);
}

}  // namespace

TGauge::TGauge(HWND parent, int control_id, COLORREF fore_color) : fore_color_(fore_color)
{
    RegisterWindowClass(kGaugeClass, WindowProc, nullptr);
    window_ = CreateWindowExW(0, kGaugeClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), GetModuleHandleW(nullptr),
                              this);
}

TGauge::~TGauge()
{
    if (IsWindow(window_))
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void TGauge::Show(const TGaugeModel &values)
{
    values_ = values;
    InvalidateRect(window_, nullptr, FALSE);
}

void TGauge::SetFont(HFONT font)
{
    font_ = font;
    InvalidateRect(window_, nullptr, FALSE);
}

void TGauge::Paint(HDC target, const RECT &area) const
{
    const RECT bar = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    const int filled_width = (bar.right - bar.left) * values_.PercentDone() / 100;
    const RECT filled = {bar.left, bar.top, bar.left + filled_width, bar.bottom};
    const RECT empty = {filled.right, bar.top, bar.right, bar.bottom};
    const COLORREF white = RGB(255, 255, 255);

    Fill(target, area, RGB(0, 0, 0));
    Fill(target, filled, fore_color_);
    Fill(target, empty, white);

    // Drawn twice, each time clipped to one part of the bar, in the inverse
    // of that part's colour, so that it reads over both.
    wchar_t text[16];
    swprintf(text, sizeof text / sizeof text[0], L"%d%%", values_.PercentDone());
    HGDIOBJ old_font = font_ ? SelectObject(target, font_) : nullptr;
    SetBkMode(target, TRANSPARENT);
    TextIn(target, bar, filled, text, Inverse(fore_color_));
    TextIn(target, bar, empty, text, Inverse(white));
    if (old_font)
        SelectObject(target, old_font);
}

LRESULT CALLBACK TGauge::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    const TGauge *gauge = WindowOwner<TGauge>(window, message, lparam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PRINTCLIENT:
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = message == WM_PAINT ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(wparam);
        RECT area;
        GetClientRect(window, &area);
        // Drawn off screen and put on it in one piece: the gauge repaints
        // up to a hundred times a file and must not flicker.
        HDC buffer = CreateCompatibleDC(target);
        HBITMAP bitmap = CreateCompatibleBitmap(target, area.right, area.bottom);
        HGDIOBJ old_bitmap = SelectObject(buffer, bitmap);
        if (gauge)
            gauge->Paint(buffer, area);
        BitBlt(target, 0, 0, area.right, area.bottom, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(buffer);
        if (message == WM_PAINT)
            EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
