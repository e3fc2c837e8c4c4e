#include "group_copy.h"

#include <string.h>

/* The kind bits of codes i to i + 7 as one flag byte; they straddle two
 * bytes of literal_bits unless i is a multiple of 8. */
static inline uint8_t flag_byte(const uint8_t *literal_bits, uint32_t i)
{
    uint32_t shift = i & 7, byte = i >> 3;
    if (shift == 0)
        return literal_bits[byte];
    return (uint8_t)(literal_bits[byte] >> shift | literal_bits[byte + 1] << (8 - shift));
}

/* Input bytes that a group's items cover. Literals and matches alternate
 * at random, so the walk over them takes no branch on the kind. */
static inline uint32_t group_input_length(const uint8_t *items, uint8_t flags)
{
    uint32_t length = 0, item = 0;
    for (int k = 0; k < 8; k++) {
        uint32_t literal = flags >> k & 1;
        uint32_t match_length = (items[item + 1] & 0x0Fu) + MIN_MATCH;
        length += literal ? 1 : match_length;
        item += 2 - literal;
    }
    return length;
}

void CopyWholeGroups(struct stream_writer *w, const struct segment_codes *codes,
                     struct code_cursor *cursor, uint32_t ready, uint32_t until)
{
    if (w->group_length != 1)
        return;
    while (cursor->index + 8 <= ready) {
        uint8_t flags = flag_byte(codes->literal_bits, cursor->index);
        const uint8_t *items = codes->items + cursor->item;
        uint32_t item_bytes = 16 - (uint32_t)__builtin_popcount(flags);
        uint32_t at = cursor->at + group_input_length(items, flags);
        if (at > until || (uint64_t)w->count + 1 + item_bytes > w->limit)
            return;
        w->dst[w->count] = flags;
        memcpy(w->dst + w->count + 1, items, item_bytes);
        w->count += 1 + item_bytes;
        cursor->index += 8;
        cursor->item += item_bytes;
        cursor->at = at;
    }
}
