// The screen resolution a window is laid out for, and the fonts of the
// layout at it. The windows were laid out for 96 pixels per inch; with
// per-monitor awareness each window asks for its own monitor's resolution,
// through calls that Windows 10 brought, looked up at run time so that the
// program still starts on older systems (which then report the system's
// one resolution).
#pragma once

#include <windows.h>

constexpr int kDesignDpi = 96;

// The resolution of the monitor the window is on.
int DpiOfWindow(HWND window);

// A length of the 96 dpi layout at this resolution.
inline int ScaledToDpi(int design_pixels, int dpi)
{
    return MulDiv(design_pixels, dpi, kDesignDpi);
}

// The outer size of a window of this client size, styles and resolution.
SIZE FrameSizeForClient(int client_width, int client_height, DWORD style, DWORD ex_style, int dpi);

// The windows' font: face "MS Sans Serif" (or, where the system lacks it,
// the closest it has), character height 11 pixels at 96 dpi.
HFONT CreateDesignFont(int dpi);

// The fixed-pitch font of the log's memo, character height 11 pixels.
HFONT CreateMemoFont();

// The system's status-bar font at this resolution.
HFONT CreateStatusFont(int dpi);
