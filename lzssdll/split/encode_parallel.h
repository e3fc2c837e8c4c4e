/* Encode on several cores for large inputs, with the same stream, length,
 * progress and ring as on one. Internal to the library. */
#ifndef LZSS_ENCODE_PARALLEL_H
#define LZSS_ENCODE_PARALLEL_H

#include <stdint.h>

/* Does the whole of an Encode call and returns 1, or returns 0 without
 * having changed anything when the call is better made on one core: the
 * input is small, one thread is wanted, or threads or memory are short. */
int EncodeInParallel(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);

#endif
