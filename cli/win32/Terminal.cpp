#include "Terminal.h"

#include <algorithm>
#include <io.h>
#include <windows.h>

namespace {

// The console behind stream; nullptr when it goes elsewhere (a file, a
// pipe, NUL, which the C library's isatty takes for a terminal too).
HANDLE ConsoleOf(std::FILE *stream)
{
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The text for the console: a byte that begins no UTF-8 sequence, which a
// name read from a packed file may hold, shows as U+FFFD.
std::wstring ShownOnConsole(const std::string &text)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

bool IsTerminal(std::FILE *stream)
{
    return ConsoleOf(stream) != nullptr;
}

void WriteToTerminal(std::FILE *stream, const std::string &text)
{
    HANDLE console = ConsoleOf(stream);
    std::fflush(stream);
    const std::wstring wide = ShownOnConsole(text);
    for (size_t at = 0; at < wide.size();) {
        DWORD step = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
        DWORD written = 0;
        if (console == nullptr || !WriteConsoleW(console, wide.data() + at, step, &written, nullptr) || written == 0)
            return;
        at += written;
    }
}
