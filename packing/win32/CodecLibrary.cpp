// LoadLibraryExW is given the full path of the file and told to search
// nothing: not the working folder, not PATH, not the system's folders.
// LOAD_WITH_ALTERED_SEARCH_PATH makes the library's own imports (the
// system's DLLs) resolve from its folder's side of the search, never from
// the working folder that the plain search would try before PATH.
#include "CodecLibrary.h"

#include <string>
#include <vector>
#include <windows.h>

namespace {

// The running program's folder with its trailing "\"; empty when the
// system cannot tell.
std::wstring ProgramFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            std::wstring program(path.data(), length);
            size_t separator = program.find_last_of(L"\\/");
            return separator == std::wstring::npos ? std::wstring() : program.substr(0, separator + 1);
        }
        if (path.size() >= 32768)
            return std::wstring();
        path.resize(path.size() * 2);
    }
}

std::wstring Wide(const char *ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

// Where the library may lie, in the order they are tried.
std::vector<std::wstring> CodecPaths()
{
    std::wstring folder = ProgramFolder();
    if (folder.empty())
        return {};
    std::vector<std::wstring> paths{folder + Wide(kCodecName)};
#ifdef TESSEL_CODEC_FROM_PROGRAM
    paths.push_back(folder + Wide(TESSEL_CODEC_FROM_PROGRAM) + L"\\" + Wide(kCodecName));
#endif
    return paths;
}

}  // namespace

void *OpenCodecLibrary()
{
    // A missing library is an answer, not a message box.
    UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = nullptr;
    for (const std::wstring &path : CodecPaths())
        if ((library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) != nullptr)
            break;
    SetErrorMode(before);
    return reinterpret_cast<void *>(library);
}

void *CodecLibraryName(void *library, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseCodecLibrary(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }
