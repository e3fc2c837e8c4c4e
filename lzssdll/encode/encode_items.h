/* The encoder's hot part: the loop over the items of one call. It exists
 * twice, built for the baseline and for x86-64-v3 (x86/encode_v3.c);
 * cpu_dispatch.c picks one.
 * Internal to the library. */
#ifndef LZSS_ENCODE_ITEMS_H
#define LZSS_ENCODE_ITEMS_H

#include "encode/match_trees.h"
#include "encode/stream_writer.h"

#include <stdint.h>

struct encoder {
    struct match_trees *t; /* its ring is text_buf */
    struct stream_writer w;
    const uint8_t *src;
    uint32_t src_len;
    uint32_t in;  /* input bytes taken */
    int32_t s, r; /* oldest and current ring position */
    int32_t len;  /* valid lookahead bytes */
};

/* Codes items from the current position until the input is used up.
 * Returns 0 as soon as the stream would be longer than the input. */
int EncodeItems(struct encoder *e);
int EncodeItems_v3(struct encoder *e);

#endif
