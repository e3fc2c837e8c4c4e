#include "split/group_copy.h"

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

/* The input offset code i starts at, whose items start at item: from the
 * start of its chunk of eight, over the codes before it in the chunk. */
static uint32_t code_start(const struct segment_codes *codes, uint32_t i, uint32_t item)
{
    uint32_t chunk = i >> 3, before = i & 7;
    uint32_t at = codes->chunk_at[chunk];
    if (before == 0)
        return at;
    uint32_t literals = codes->literal_bits[chunk] & ((1u << before) - 1);
    item -= 2 * before - (uint32_t)__builtin_popcount(literals);
    for (uint32_t k = 0; k < before; k++) {
        if (literals >> k & 1) {
            at += 1;
            item += 1;
        } else {
            at += (codes->items[item + 1] & 0x0Fu) + MIN_MATCH;
            item += 2;
        }
    }
    return at;
}

/* The last chunk from `first` on that starts below code `ready` and at or
 * before input offset until; first - 1 when there is none. */
static uint32_t last_chunk_within(const struct segment_codes *codes, uint32_t first,
                                  uint32_t ready, uint32_t until)
{
    uint32_t lo = first, hi = (ready - 1) >> 3; /* the answer lies in [lo - 1, hi] */
    if (lo > hi || codes->chunk_at[lo] > until)
        return first - 1;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo + 1) / 2;
        if (codes->chunk_at[mid] <= until)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

/* The items of one group, 8 to 16 bytes, as two copies of 8 that may
 * overlap. */
static inline void copy_items(uint8_t *to, const uint8_t *from, uint32_t bytes)
{
    memcpy(to, from, 8);
    memcpy(to + bytes - 8, from + bytes - 8, 8);
}

void CopyWholeGroups(struct stream_writer *w, const struct segment_codes *codes,
                     struct code_cursor *cursor, uint32_t ready, uint32_t until)
{
    if (w->group_length != 1 || cursor->index + 8 > ready)
        return;
    /* Every code before the start of that chunk ends at or before until. */
    uint32_t chunk = last_chunk_within(codes, (cursor->index >> 3) + 1, ready, until);
    uint32_t end = chunk << 3;
    uint32_t index = cursor->index, item = cursor->item, count = w->count;
    while (index + 8 <= end) {
        uint8_t flags = flag_byte(codes->literal_bits, index);
        uint32_t item_bytes = 16 - (uint32_t)__builtin_popcount(flags);
        if ((uint64_t)count + 1 + item_bytes > w->limit)
            break;
        w->dst[count] = flags;
        copy_items(w->dst + count + 1, codes->items + item, item_bytes);
        count += 1 + item_bytes;
        index += 8;
        item += item_bytes;
    }
    if (index == cursor->index)
        return;
    w->count = count;
    cursor->at = code_start(codes, index, item);
    cursor->index = index;
    cursor->item = item;
}
