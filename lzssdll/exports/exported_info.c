/* The exports besides Encode and Decode (exported_coders.c): the
 * library's information texts, size bounds and progress hook. */
#include "LZSS.h"
#include "common/static_state.h"

static const char info_str[] = "VORN_LZSS_CODEC_x86";
static const char version_str[] = "1.2.1";
static const char function_list[] =
    "GetDLLinfo\nGetDLLversion\nGetFunctions\nEncode\nDecode\n"
    "long GetProgressCount\nRegisterProgressEvent\nOnProgressEvent\n"
    "GetMaxEncoded\nGetMaxDecoded\n";

static ProgressEventProc pEvent;

LZSS_API const char *LZSS_CALL GetDLLinfo(void) { return info_str; }

LZSS_API const char *LZSS_CALL GetDLLversion(void) { return version_str; }

LZSS_API const char *LZSS_CALL GetFunctionList(void) { return function_list; }

LZSS_API int32_t LZSS_CALL GetMaxEncoded(int32_t n)
{
    if (n < 0 || n > LZSS_MAX_ENCODE_INPUT)
        return -1;
    return n + 4;
}

LZSS_API uint32_t LZSS_CALL GetMaxDecoded(const uint8_t *src)
{
    return (uint32_t)src[0] | (uint32_t)src[1] << 8 | (uint32_t)src[2] << 16 |
           (uint32_t)src[3] << 24;
}

LZSS_API void LZSS_CALL RegisterProgressEvent(ProgressEventProc callback)
{
    pEvent = callback;
}

LZSS_API void LZSS_CALL OnProgressEvent(void)
{
    if (pEvent != 0)
        pEvent();
}

LZSS_API int32_t LZSS_CALL GetProgressCount(void) { return proc_queue; }

void NotifyProgress(void) { OnProgressEvent(); }
