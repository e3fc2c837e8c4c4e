#include "Dpi.h"

#include <cwchar>
#include <initializer_list>

namespace {

template <typename Function>
Function UserCall(const char *name)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user, name))) : nullptr;
}

int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int CALLBACK NoteFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

bool HasFace(const wchar_t *face)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

NONCLIENTMETRICSW NonClientMetrics(int dpi)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    using ForDpi = BOOL(WINAPI *)(UINT, UINT, PVOID, UINT, UINT);
    static const ForDpi for_dpi = UserCall<ForDpi>("SystemParametersInfoForDpi");
    if (for_dpi && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, UINT(dpi)))
        return metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // Given for the system's resolution: brought to the window's.
    const int system_dpi = SystemDpi();
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, system_dpi);
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, system_dpi);
    return metrics;
}

HFONT CreateFontOfFace(const wchar_t *face, int pixel_height, BYTE pitch_and_family)
{
    LOGFONTW font = {};
    font.lfHeight = -pixel_height;  // the character height, without the internal leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = pitch_and_family;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace

int DpiOfWindow(HWND window)
{
    using ForWindow = UINT(WINAPI *)(HWND);
    static const ForWindow for_window = UserCall<ForWindow>("GetDpiForWindow");
    const int dpi = for_window && window ? int(for_window(window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

SIZE FrameSizeForClient(int client_width, int client_height, DWORD style, DWORD ex_style, int dpi)
{
    RECT frame = {0, 0, client_width, client_height};
    using ForDpi = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const ForDpi for_dpi = UserCall<ForDpi>("AdjustWindowRectExForDpi");
    if (!for_dpi || !for_dpi(&frame, style, FALSE, ex_style, UINT(dpi)))
        AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

HFONT CreateDesignFont(int dpi)
{
    // "MS Sans Serif" is a bitmap font of a few sizes; Windows maps it to
    // "Microsoft Sans Serif" at the others. Where neither is installed the
    // face of the system's message boxes stands in.
    const int height = ScaledToDpi(11, dpi);
    for (const wchar_t *face : {L"MS Sans Serif", L"Microsoft Sans Serif"})
        if (HasFace(face))
            return CreateFontOfFace(face, height, DEFAULT_PITCH | FF_SWISS);
    const NONCLIENTMETRICSW metrics = NonClientMetrics(dpi);
    return CreateFontOfFace(metrics.lfMessageFont.lfFaceName, height, DEFAULT_PITCH | FF_SWISS);
}

HFONT CreateMemoFont()
{
    // "MS Sans Serif" has no fixed-pitch form: the font mapper is asked for
    // a fixed-pitch face and picks the system's own.
    for (const wchar_t *face : {L"Courier New", L"Courier"})
        if (HasFace(face))
            return CreateFontOfFace(face, 11, FIXED_PITCH | FF_MODERN);
    return CreateFontOfFace(L"", 11, FIXED_PITCH | FF_MODERN);
}

HFONT CreateStatusFont(int dpi)
{
    const NONCLIENTMETRICSW metrics = NonClientMetrics(dpi);
    return CreateFontIndirectW(&metrics.lfStatusFont);
}
