// Binds the codec library at run time: "LZSS.DLL" is found through the
// program's run path, which begins in the program's own folder.
#include "LZSSDLL.h"

#include <dlfcn.h>

TCodecEntries CodecEntries{};

namespace {

void *CodecHandle = nullptr;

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
    CodecHandle = dlopen("LZSS.DLL", RTLD_NOW | RTLD_LOCAL);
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
