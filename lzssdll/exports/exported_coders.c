/* Encode and Decode as exported: each call runs alone. The coding state is
 * one static set per process, so a call that starts while another is
 * running (from another thread, or from inside the progress callback) is
 * refused at once as a failed call of its kind, and the running call goes
 * on unharmed. So is a source too long for the signed 32-bit progress
 * count: it would run negative, where a 64-bit caller can pass one. */
#include "LZSS.h"
#include "common/static_state.h"

#include <stdatomic.h>

static atomic_flag coder_busy = ATOMIC_FLAG_INIT;

static int TryEnterCoder(void)
{
    return !atomic_flag_test_and_set_explicit(&coder_busy, memory_order_acquire);
}

static void LeaveCoder(void)
{
    atomic_flag_clear_explicit(&coder_busy, memory_order_release);
}

LZSS_API void LZSS_CALL Encode(uint8_t *dst, uint32_t *dst_len,
                               const uint8_t *src, uint32_t src_len)
{
    if (src_len > LZSS_MAX_ENCODE_INPUT || !TryEnterCoder()) {
        *dst_len = 0;
        return;
    }
    EncodeBuffer(dst, dst_len, src, src_len);
    LeaveCoder();
}

LZSS_API uint32_t LZSS_CALL Decode(uint8_t *dst, uint32_t *dst_len,
                                   const uint8_t *src, uint32_t src_len)
{
    if (src_len > LZSS_MAX_DECODE_INPUT || !TryEnterCoder()) {
        *dst_len = 0;
        return 0;
    }
    uint32_t produced = DecodeBuffer(dst, dst_len, src, src_len);
    LeaveCoder();
    return produced;
}
