// Loads a private copy of LZSS.DLL, so that every test starts from the
// state the library has when it is loaded, whatever ran before it in the
// same process.
#pragma once

#include "LZSS.h"

#include <string>

struct FreshLibrary {
    FreshLibrary();
    ~FreshLibrary();
    FreshLibrary(const FreshLibrary &) = delete;
    FreshLibrary &operator=(const FreshLibrary &) = delete;

    decltype(&::GetDLLinfo) GetDLLinfo;
    decltype(&::GetDLLversion) GetDLLversion;
    decltype(&::GetFunctionList) GetFunctionList;
    decltype(&::GetMaxEncoded) GetMaxEncoded;
    decltype(&::GetMaxDecoded) GetMaxDecoded;
    decltype(&::RegisterProgressEvent) RegisterProgressEvent;
    decltype(&::OnProgressEvent) OnProgressEvent;
    decltype(&::GetProgressCount) GetProgressCount;
    decltype(&::Encode) Encode;
    decltype(&::Decode) Decode;

private:
    // Binds every entry point through bind(entry, name), which looks the
    // name up in the loaded copy; one list for every platform's loader.
    template <class Bind>
    void BindAll(Bind &&bind)
    {
        bind(GetDLLinfo, "GetDLLinfo");
        bind(GetDLLversion, "GetDLLversion");
        bind(GetFunctionList, "GetFunctionList");
        bind(GetMaxEncoded, "GetMaxEncoded");
        bind(GetMaxDecoded, "GetMaxDecoded");
        bind(RegisterProgressEvent, "RegisterProgressEvent");
        bind(OnProgressEvent, "OnProgressEvent");
        bind(GetProgressCount, "GetProgressCount");
        bind(Encode, "Encode");
        bind(Decode, "Decode");
    }

    std::string copy_path_;
    void *handle_ = nullptr;
};
