/* A LZSS.DLL for the window tests that holds a batch for as long as a test
 * needs it: every call goes on to the real library (its path in
 * TESSEL_REAL_CODEC), except that an Encode of TESSEL_HOLD_FROM bytes or
 * more first waits until descriptor TESSEL_HOLD_FD reads its end, raising
 * the progress event meanwhile as the coder does while it works. A test
 * then knows the batch is still running until it closes its end of the
 * pipe, however fast the machine. */
#include "LZSS.h"

#include <dlfcn.h>
#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static void *real;
static ProgressEventProc progress;

static void *Real(const char *name)
{
    if (real == NULL) {
        const char *path = getenv("TESSEL_REAL_CODEC");
        real = path != NULL ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : NULL;
        if (real == NULL)
            abort();
    }
    void *entry = dlsym(real, name);
    if (entry == NULL)
        abort();
    return entry;
}

/* Waits for the end of the hold, raising the progress event each 20 ms. */
static void Hold(uint32_t src_len)
{
    const char *fd_text = getenv("TESSEL_HOLD_FD"), *from_text = getenv("TESSEL_HOLD_FROM");
    if (fd_text == NULL || from_text == NULL || src_len < strtoul(from_text, NULL, 10))
        return;
    struct pollfd hold = {atoi(fd_text), POLLIN, 0};
    for (;;) {
        int ready = poll(&hold, 1, 20);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return; /* the test's end is closed: the hold is over */
        if (progress != NULL)
            progress();
    }
}

EXPORT const char *GetDLLinfo(void) { return ((const char *(*)(void))Real("GetDLLinfo"))(); }
EXPORT const char *GetDLLversion(void) { return ((const char *(*)(void))Real("GetDLLversion"))(); }
EXPORT const char *GetFunctionList(void) { return ((const char *(*)(void))Real("GetFunctionList"))(); }
EXPORT int32_t GetMaxEncoded(int32_t n) { return ((int32_t(*)(int32_t))Real("GetMaxEncoded"))(n); }
EXPORT uint32_t GetMaxDecoded(const uint8_t *src)
{
    return ((uint32_t(*)(const uint8_t *))Real("GetMaxDecoded"))(src);
}
EXPORT void RegisterProgressEvent(ProgressEventProc callback)
{
    progress = callback;
    ((void (*)(ProgressEventProc))Real("RegisterProgressEvent"))(callback);
}
EXPORT void OnProgressEvent(void) { ((void (*)(void))Real("OnProgressEvent"))(); }
EXPORT int32_t GetProgressCount(void) { return ((int32_t(*)(void))Real("GetProgressCount"))(); }
EXPORT void Encode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    Hold(src_len);
    ((void (*)(uint8_t *, uint32_t *, const uint8_t *, uint32_t))Real("Encode"))(dst, dst_len, src, src_len);
}
EXPORT uint32_t Decode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    return ((uint32_t(*)(uint8_t *, uint32_t *, const uint8_t *, uint32_t))Real("Decode"))(dst, dst_len, src,
                                                                                          src_len);
}
