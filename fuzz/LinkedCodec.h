// The codec's entry table filled from the coder compiled into the program,
// so that fuzz targets and their replay tests run the jobs without loading
// LZSS.DLL and the coder's coverage guides the fuzzer.
#pragma once

#include "LZSS.h"
#include "LZSSDLL.h"

inline TCodecEntries LinkedCodec()
{
    return {GetDLLinfo,       GetDLLversion, GetFunctionList, Encode,
            Decode,           GetProgressCount, GetMaxEncoded, GetMaxDecoded,
            RegisterProgressEvent};
}
