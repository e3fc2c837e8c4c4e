/*
 * Converts between UTF-8 and UTF-16 and readies paths for the wide file calls. Each conversion
 * asks for the length first and then fills a string of that size; empty text returns early, as the
 * system calls refuse a length of zero.
 */
#include "win32/WideText.h"

#include <windows.h>

namespace {

// The plain form ends at MAX_PATH with the terminating NUL, and a folder's
// path must leave room for an 8.3 name in it.
constexpr size_t kPlainPathLimit = MAX_PATH - 12;

}  // namespace

std::wstring WideOf(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8Of(const wchar_t *wide, size_t length)
{
    if (length == 0)
        return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring SystemPath(const std::string &path)
{
    std::wstring wide = WideOf(path);
    // From 248 characters on a path gets the prefix, unless it has it already.
    if (wide.size() < kPlainPathLimit || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return wide;
    std::wstring full(length, L'\0');
    // The first length counted the terminating NUL; this one does not, so the resize drops it.
    length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(length);
    // \\server\share\a becomes \\?\UNC\server\share\a.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
