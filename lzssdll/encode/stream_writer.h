/* Writes a compressed stream: the length prefix, then groups of one flag
 * byte and up to eight items, never more than the input's size in all.
 * Internal to the library. */
#ifndef LZSS_STREAM_WRITER_H
#define LZSS_STREAM_WRITER_H

#include "common/static_state.h"

#include <stdint.h>

struct stream_writer {
    uint8_t *dst;
    uint32_t count; /* bytes written to dst */
    uint32_t limit; /* the stream may not grow past the input's size */
    uint8_t group[1 + 8 * 2]; /* the open group, flag byte first */
    uint32_t group_length;
    uint8_t mask; /* flag bit of the group's next item; 0 once it is full */
};

static inline void store_le32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* Writes the prefix for an input of src_len bytes and opens the first group. */
void StartStream(struct stream_writer *w, uint8_t *dst, uint32_t src_len);

/* Writes the open group and opens the next. Returns 0 as soon as the stream
 * would be longer than the input, after writing the byte that made it so. */
int WriteGroup(struct stream_writer *w);

/* Appends one item to the open group and writes the group when it holds
 * eight. Return as for WriteGroup. */
static inline int PutLiteral(struct stream_writer *w, uint8_t c)
{
    w->group[0] |= w->mask;
    w->group[w->group_length++] = c;
    w->mask = (uint8_t)(w->mask << 1);
    return w->mask != 0 || WriteGroup(w);
}

static inline int PutMatch(struct stream_writer *w, int32_t position, int32_t length)
{
    w->group[w->group_length++] = (uint8_t)(position & 0xFF);
    w->group[w->group_length++] =
        (uint8_t)(((position >> 4) & 0xF0) | (length - MIN_MATCH));
    w->mask = (uint8_t)(w->mask << 1);
    return w->mask != 0 || WriteGroup(w);
}

/* Writes the open group if it holds any item. Return as for WriteGroup. */
static inline int FinishStream(struct stream_writer *w)
{
    return w->group_length == 1 || WriteGroup(w);
}

#endif
