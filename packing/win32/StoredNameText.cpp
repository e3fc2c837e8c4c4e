// Windows stores a name in its ANSI code page: UTF-8 goes through UTF-16 to
// it and back. A character that the code page lacks is not replaced by a
// look-alike or by "?" (that would store another name): the name is refused.
#include "StoredNameText.h"

#include "win32/SystemPath.h"

#include <windows.h>

namespace {

bool WideOfAnsi(UINT code_page, const std::string &bytes, std::wstring &wide)
{
    wide.clear();
    if (bytes.empty())
        return true;
    const int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) == length;
}

// A code page of UTF-8 takes neither the flag nor the question whether a
// default was used, and lacks no character.
bool AnsiOfWide(UINT code_page, const std::wstring &wide, std::string &bytes)
{
    bytes.clear();
    if (wide.empty())
        return true;
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL *defaulted = utf8 ? nullptr : &used_default;
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, defaulted);
    if (length <= 0 || used_default)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, nullptr, defaulted) ==
               length &&
           !used_default;
}

}  // namespace

// The stored bytes must also read back as the name: a code page may turn
// two characters into one byte without calling it a default.
bool StoredFromName(const std::string &name, std::string &stored)
{
    const UINT code_page = GetACP();
    std::wstring wide, read_back;
    return WideOf(name, wide) && AnsiOfWide(code_page, wide, stored) && WideOfAnsi(code_page, stored, read_back) &&
           read_back == wide;
}

bool NameFromStored(const std::string &stored, std::string &name)
{
    std::wstring wide;
    if (!WideOfAnsi(GetACP(), stored, wide))
        return false;
    name = Utf8Of(wide);
    return true;
}
