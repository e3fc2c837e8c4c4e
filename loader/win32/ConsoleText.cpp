#include "ConsoleText.h"

#include "win32/SystemPath.h"

#include <algorithm>

namespace {

bool WriteBytes(HANDLE handle, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(text.size() - done, 1 << 20));
        if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool WriteToConsole(HANDLE console, const std::string &text)
{
    std::wstring wide;
    WideOf(text, wide);
    DWORD written = 0;
    return WriteConsoleW(console, wide.data(), DWORD(wide.size()), &written, nullptr) && written == wide.size();
}

// The console of the program that started this one, attached once.
HANDLE ParentConsole()
{
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached)
        return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

}  // namespace

bool WriteStandardText(DWORD stream, const std::string &text)
{
    HANDLE handle = GetStdHandle(stream);
    if (handle && handle != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(handle);
        DWORD mode = 0;
        if (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode))
            return WriteToConsole(handle, text);
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR)
            return WriteBytes(handle, text);
    }
    HANDLE console = ParentConsole();
    if (console == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteToConsole(console, text);
    CloseHandle(console);
    return written;
}
