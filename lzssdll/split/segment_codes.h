/* The codes a worker finds for its segment, kept as the stream holds its
 * items (a literal's byte, a match's two bytes) with one kind bit per code,
 * until they are written out in order. Internal to the library. */
#ifndef LZSS_SEGMENT_CODES_H
#define LZSS_SEGMENT_CODES_H

#include "common/static_state.h"

#include <stdint.h>

struct segment_codes {
    uint8_t *items;
    uint8_t *literal_bits; /* bit i % 8 of byte i / 8: code i is a literal */
    uint32_t *chunk_at;    /* entry i / 8: the input offset code i starts at, i a multiple of 8 */
    uint32_t count;
    uint32_t item_bytes;
    uint8_t open_bits; /* kind bits of the codes past the last whole byte */
};

/* Room for the codes of a segment of up to max_length bytes. Returns 0 when
 * memory is short. */
int AllocateCodes(struct segment_codes *c, uint32_t max_length);
void FreeCodes(struct segment_codes *c);

static inline void ResetCodes(struct segment_codes *c)
{
    c->count = 0;
    c->item_bytes = 0;
    c->open_bits = 0;
}

/* Stores the open kind bits once eight codes share them, and at the end
 * (FlushCodes); readers look at whole published bytes only. */
static inline void close_kind_bits(struct segment_codes *c)
{
    if ((++c->count & 7) == 0) {
        c->literal_bits[(c->count - 1) >> 3] = c->open_bits;
        c->open_bits = 0;
    }
}

/* Every eighth code notes where in the input it starts. */
static inline void note_chunk_start(struct segment_codes *c, uint32_t at)
{
    if ((c->count & 7) == 0)
        c->chunk_at[c->count >> 3] = at;
}

/* Records the code that starts at input offset at. */
static inline void RecordLiteral(struct segment_codes *c, uint32_t at, uint8_t byte)
{
    note_chunk_start(c, at);
    c->items[c->item_bytes++] = byte;
    c->open_bits |= (uint8_t)(1u << (c->count & 7));
    close_kind_bits(c);
}

static inline void RecordMatch(struct segment_codes *c, uint32_t at, int32_t position,
                               uint32_t length)
{
    note_chunk_start(c, at);
    c->items[c->item_bytes++] = (uint8_t)(position & 0xFF);
    c->items[c->item_bytes++] = (uint8_t)(((position >> 4) & 0xF0) | (length - MIN_MATCH));
    close_kind_bits(c);
}

static inline void FlushCodes(struct segment_codes *c)
{
    if ((c->count & 7) != 0)
        c->literal_bits[c->count >> 3] = c->open_bits;
}

/* A reader's place in the codes: the next code, its first item byte and the
 * input offset it starts at. */
struct code_cursor {
    uint32_t index;
    uint32_t item;
    uint32_t at;
};

struct code {
    int literal;
    uint8_t bytes[2]; /* the literal's byte, or the match's A and B */
    uint32_t length;  /* input bytes it covers */
};

/* Reads the code at the cursor and moves the cursor past it. */
static inline void ReadCode(const struct segment_codes *c, struct code_cursor *cursor,
                            struct code *code)
{
    code->literal = (c->literal_bits[cursor->index >> 3] >> (cursor->index & 7)) & 1;
    code->bytes[0] = c->items[cursor->item];
    if (code->literal) {
        code->length = 1;
        cursor->item += 1;
    } else {
        code->bytes[1] = c->items[cursor->item + 1];
        code->length = (code->bytes[1] & 0x0Fu) + MIN_MATCH;
        cursor->item += 2;
    }
    cursor->index++;
    cursor->at += code->length;
}

#endif
