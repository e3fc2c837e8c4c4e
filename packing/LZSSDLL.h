// The binding to the codec library: LZSS.DLL is loaded at run time from the
// program's own folder, or from the private folder the install puts it in,
// and nine of its functions are looked up by name.
#pragma once

#include <cstdint>

extern "C" {
typedef void (*TProgressEventProc)(void);
}

struct TCodecEntries {
    const char *(*GetDLLinfo)(void);
    const char *(*GetDLLversion)(void);
    const char *(*GetFunctionList)(void);
    void (*Encode)(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);
    uint32_t (*Decode)(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);
    int32_t (*GetProgressCount)(void);
    int32_t (*GetMaxEncoded)(int32_t n);
    uint32_t (*GetMaxDecoded)(const uint8_t *src);
    void (*RegisterProgressEvent)(TProgressEventProc callback);
};

// The one table of the run; all entries null until LoadCodec succeeds.
extern TCodecEntries CodecEntries;

// Loads "LZSS.DLL" and binds the nine entries. Returns false, with every
// entry null, when the library is in neither folder, cannot be loaded or
// lacks any of the names.
bool LoadCodec();

// Unloads the library, if one is loaded. Always returns true.
bool FreeCodec();
