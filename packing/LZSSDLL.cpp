// Binds the codec library at run time. "LZSS.DLL" is opened by its full
// path only: first in the running program's own folder, then in the
// private folder the install puts it in, named relative to the program's
// folder. The system's search for libraries (LD_LIBRARY_PATH, whose empty
// entries mean the working folder, the run path, the cache) is never asked,
// so a LZSS.DLL lying in the working folder is never loaded.
#include "LZSSDLL.h"

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

TCodecEntries CodecEntries{};

namespace {

constexpr char kCodecName[] = "LZSS.DLL";

void *CodecHandle = nullptr;

// The folder of the running program, without a trailing "/"; empty when
// the system cannot tell.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return std::string();
    std::string program(path, static_cast<size_t>(length));
    size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// Where the library may lie, in the order they are tried.
std::vector<std::string> CodecPaths()
{
    std::string folder = ProgramFolder();
    if (folder.empty())
        return {};
    std::vector<std::string> paths{folder + "/" + kCodecName};
#ifdef TESSEL_CODEC_FROM_PROGRAM
    paths.push_back(folder + "/" + TESSEL_CODEC_FROM_PROGRAM + "/" + kCodecName);
#endif
    return paths;
}

template <class Entry>
bool Bind(void *library, const char *name, Entry &entry)
{
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

// Looks the nine names up, in the order the loader has always used.
bool BindAll(void *library, TCodecEntries &entries)
{
    return Bind(library, "GetDLLinfo", entries.GetDLLinfo) &&
           Bind(library, "GetDLLversion", entries.GetDLLversion) &&
           Bind(library, "RegisterProgressEvent", entries.RegisterProgressEvent) &&
           Bind(library, "Encode", entries.Encode) &&
           Bind(library, "Decode", entries.Decode) &&
           Bind(library, "GetProgressCount", entries.GetProgressCount) &&
           Bind(library, "GetFunctionList", entries.GetFunctionList) &&
           Bind(library, "GetMaxEncoded", entries.GetMaxEncoded) &&
           Bind(library, "GetMaxDecoded", entries.GetMaxDecoded);
}

}  // namespace

bool LoadCodec()
{
    for (const std::string &path : CodecPaths()) {
        CodecHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (CodecHandle != nullptr)
            break;
    }
    if (CodecHandle == nullptr)
        return false;
    // A library without all nine names is refused whole, so that no caller
    // ever meets a null entry.
    TCodecEntries entries{};
    if (!BindAll(CodecHandle, entries)) {
        dlclose(CodecHandle);
        CodecHandle = nullptr;
        return false;
    }
    CodecEntries = entries;
    return true;
}

bool FreeCodec()
{
    if (CodecHandle != nullptr)
        dlclose(CodecHandle);
    CodecHandle = nullptr;
    return true;
}
