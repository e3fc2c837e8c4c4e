/* A stand-in for LZSS.DLL that lacks GetMaxDecoded: the loader must refuse
 * it whole rather than keep a null entry. */
#include <stdint.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT const char *GetDLLinfo(void) { return "PARTIAL"; }
EXPORT const char *GetDLLversion(void) { return "0"; }
EXPORT const char *GetFunctionList(void) { return ""; }
EXPORT int32_t GetMaxEncoded(int32_t n) { return n + 4; }
EXPORT void RegisterProgressEvent(void (*callback)(void)) { (void)callback; }
EXPORT int32_t GetProgressCount(void) { return 0; }
EXPORT void Encode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    (void)dst, (void)dst_len, (void)src, (void)src_len;
}
EXPORT uint32_t Decode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    (void)dst, (void)dst_len, (void)src, (void)src_len;
    return 0;
}
