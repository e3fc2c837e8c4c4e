/*
 * Turns UTF-8 text into UTF-16 and back, and builds "\\?\" paths on top of that. SystemPath widens
 * the path with WideOf, lets Windows complete it, turns device names away and then adds the
 * prefix. WideOf and SystemPath answer false on failure; Utf8Of has no such result and gives empty
 * text instead.
 */
#include "win32/SystemPath.h"

#include "win32/ErrorNumber.h"

#include <cerrno>
#include <vector>
#include <windows.h>

bool WideOf(const std::string &text, std::wstring &wide)
{
    wide.clear();
    // A length of zero is an error to MultiByteToWideChar, so empty text is answered before it.
    if (text.empty())
        return true;
    // With no buffer the call only counts the UTF-16 units needed. MB_ERR_INVALID_CHARS makes bad
    // bytes fail here instead of being replaced.
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    if (length <= 0) {
        errno = EILSEQ;
        return false;
    }
    wide.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return true;
}

std::string Utf8Of(const std::wstring &wide)
{
    if (wide.empty())
        return std::string();
    int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                            nullptr);
    return text;
}

namespace {

bool StartsWith(const std::wstring &text, const wchar_t *start) { return text.rfind(start, 0) == 0; }

}  // namespace

bool SystemPath(const std::string &path, std::wstring &system)
{
    std::wstring wide;
    if (!WideOf(path, wide))
        return false;
    if (wide.empty()) {
        errno = ENOENT;
        return false;
    }
    if (StartsWith(wide, L"\\\\?\\")) {
        system = wide;
        return true;
    }
    // GetFullPathNameW puts "\" between the parts and resolves "." and "..",
    // which the "\\?\" form then takes as names.
    std::vector<wchar_t> full(wide.size() + MAX_PATH);
    for (;;) {
        DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return FailWithLastError();
        // On success the length leaves out the closing NUL and so is below the size; otherwise it
        // is the size needed, and the loop tries again.
        if (length < full.size()) {
            system.assign(full.data(), length);
            break;
        }
        full.resize(length + 1);
    }
    if (StartsWith(system, L"\\\\.\\")) {
        // A device's name ("NUL", "COM1.txt"), never a file of a folder.
        errno = EINVAL;
        return false;
    }
    // \\server\share\f becomes \\?\UNC\server\share\f, and C:\a becomes \\?\C:\a.
    if (StartsWith(system, L"\\\\"))
        system = L"\\\\?\\UNC\\" + system.substr(2);
    else
        system = L"\\\\?\\" + system;
    return true;
}
