// Binds the codec library at run time (CodecLibrary.h says where it is
// looked for) and looks its nine names up.
#include "LZSSDLL.h"

#include "CodecLibrary.h"

TCodecEntries CodecEntries{};

namespace {

void *CodecHandle = nullptr;

template <class Entry>
bool Bind(void *library, const char *name, Entry &entry)
{
    entry = reinterpret_cast<Entry>(CodecLibraryName(library, name));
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
    CodecHandle = OpenCodecLibrary();
    if (CodecHandle == nullptr)
        return false;
    // A library without all nine names is refused whole, so that no caller
    // ever meets a null entry.
    TCodecEntries entries{};
    if (!BindAll(CodecHandle, entries)) {
        CloseCodecLibrary(CodecHandle);
        CodecHandle = nullptr;
        return false;
    }
    CodecEntries = entries;
    return true;
}

bool FreeCodec()
{
    if (CodecHandle != nullptr)
        CloseCodecLibrary(CodecHandle);
    CodecHandle = nullptr;
    return true;
}
