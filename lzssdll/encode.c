/* The encoder: LZSS over the ring, matches found through the trees. */
#include "LZSS.h"
#include "coder_state.h"

#include <string.h>

/* One group of the stream: a flag byte and up to eight items. */
struct group {
    uint8_t bytes[1 + 8 * 2];
    uint32_t length;
    uint8_t mask;
};

struct output {
    uint8_t *dst;
    uint32_t count;
    uint32_t limit; /* the stream may not grow past the input's size */
};

static void open_group(struct group *g)
{
    g->bytes[0] = 0;
    g->length = 1;
    g->mask = 1;
}

/* Writes the group's bytes, flag byte first. Returns 0 as soon as the
 * output would be longer than the input, after writing the byte that made
 * it so. */
static int write_group(struct output *out, const struct group *g)
{
    uint64_t room = out->count <= out->limit ? out->limit - out->count : 0;
    if (g->length <= room) {
        memcpy(out->dst + out->count, g->bytes, g->length);
        out->count += g->length;
        return 1;
    }
    memcpy(out->dst + out->count, g->bytes, room + 1);
    out->count += (uint32_t)room + 1;
    return 0;
}

static void append_item(struct group *g, int32_t r)
{
    if (match_length < MIN_MATCH) {
        match_length = 1;
        g->bytes[0] |= g->mask;
        g->bytes[g->length++] = text_buf[r];
    } else {
        g->bytes[g->length++] = (uint8_t)(match_position & 0xFF);
        g->bytes[g->length++] =
            (uint8_t)(((match_position >> 4) & 0xF0) | (match_length - MIN_MATCH));
    }
    g->mask = (uint8_t)(g->mask << 1);
}

static void store_le32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

void EncodeBuffer(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    struct group g;
    struct output out = { dst, 4, src_len };
    uint32_t in = 0;
    int32_t s = 0, r = START_POS, len = 0;

    InitTree();
    open_group(&g);
    printcount = 0;
    store_le32(dst, src_len);
    memset(text_buf, FILL_BYTE, START_POS);

    while (len < MAX_MATCH && in < src_len)
        text_buf[r + len++] = src[in++];
    textsize = (uint32_t)len;
    if (len == 0)
        return;

    for (int32_t k = 1; k <= MAX_MATCH; k++)
        InsertNode(r - k);
    InsertNode(r);

    do {
        if (match_length > len)
            match_length = len;
        append_item(&g, r);
        if (g.mask == 0) {
            if (!write_group(&out, &g)) {
                *dst_len = 0;
                return;
            }
            open_group(&g);
        }

        int32_t last = match_length, taken = 0;
        for (; taken < last && in < src_len; taken++) {
            DeleteNode(s);
            uint8_t c = src[in++];
            text_buf[s] = c;
            if (s < MAX_MATCH - 1)
                text_buf[s + RING_SIZE] = c;
            s = (s + 1) & RING_MASK;
            r = (r + 1) & RING_MASK;
            InsertNode(r);
        }
        textsize += (uint32_t)taken;
        if (textsize > printcount) {
            proc_queue = (int32_t)in;
            NotifyProgress();
            printcount += PROGRESS_STEP;
        }
        for (; taken < last; taken++) {
            DeleteNode(s);
            s = (s + 1) & RING_MASK;
            r = (r + 1) & RING_MASK;
            if (--len != 0)
                InsertNode(r);
        }
    } while (len > 0);

    if (g.length > 1 && !write_group(&out, &g)) {
        *dst_len = 0;
        return;
    }
    proc_queue = (int32_t)in;
    NotifyProgress();
    *dst_len = out.count;
}
