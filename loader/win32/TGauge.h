// TGauge, the progress gauge, as a Win32 control of the window class
// "TGauge": a horizontal bar in a one-pixel black frame on white, filled
// from the left in its fore colour to the shown percentage, with "n%"
// centred in the inverse of the colours beneath. What it shows comes from a
// TGaugeModel, given whole; it paints through an off-screen bitmap.
#pragma once

#include "GaugeModel.h"

#include <windows.h>

class TGauge {
public:
    TGauge(HWND parent, int control_id, COLORREF fore_color);
    ~TGauge();
    TGauge(const TGauge &) = delete;
    TGauge &operator=(const TGauge &) = delete;

    HWND Handle() const { return window_; }
    const TGaugeModel &Values() const { return values_; }
    // Takes the values to show and marks the gauge for repainting.
    void Show(const TGaugeModel &values);
    void SetFont(HFONT font);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void Paint(HDC target, const RECT &area) const;

    HWND window_ = nullptr;
    COLORREF fore_color_;
    HFONT font_ = nullptr;
    TGaugeModel values_;
};

// The class name of the gauge's window.
extern const wchar_t kGaugeClass[];
