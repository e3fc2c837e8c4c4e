/* The decoder. It writes the output straight into dst and fetches matches
 * from there; the ring is consulted only for positions this call has not
 * written yet (the initial spaces, or what earlier calls left), and is
 * brought up to date from dst when the call ends. */
#include "LZSS.h"
#include "coder_state.h"

#include <string.h>

/* Bytes that a group can take from the source and give to the output. */
#define GROUP_MAX_IN (1 + 8 * 2)
#define GROUP_MAX_OUT (8 * MAX_MATCH)

struct decoder {
    const uint8_t *src;
    uint32_t src_len;
    uint32_t in;
    uint8_t *dst;
    uint32_t declared;
    uint32_t out;
    uint32_t flags;       /* the flag byte, with 1 bits above it to count items */
    uint32_t next_notify; /* source index of the next progress notification */
};

/* The distance back into the output of ring position pos, 1 to 4096, seen
 * from the ring position of output byte out. */
static inline uint32_t distance_of(uint32_t out, uint32_t pos)
{
    uint32_t r = (START_POS + out) & RING_MASK;
    return ((r - pos - 1) & RING_MASK) + 1;
}

static inline void copy8(uint8_t *to, const uint8_t *from)
{
    uint64_t v;
    memcpy(&v, from, 8);
    memcpy(to, &v, 8);
}

static inline void copy4(uint8_t *to, const uint8_t *from)
{
    uint32_t v;
    memcpy(&v, from, 4);
    memcpy(to, &v, 4);
}

/* Copies exactly count (3 to 18) bytes between ranges that do not overlap. */
static inline void copy_short(uint8_t *to, const uint8_t *from, uint32_t count)
{
    if (count >= 8) {
        copy8(to, from);
        if (count > 16)
            copy8(to + 8, from + 8);
        copy8(to + count - 8, from + count - 8);
    } else if (count >= 4) {
        copy4(to, from);
        copy4(to + count - 4, from + count - 4);
    } else {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

/* Writes count bytes of the match at ring position pos to dst[out ..], one
 * at a time, and returns the new output count. Bytes at a distance beyond
 * what this call wrote come from the ring as the call found it. */
static uint32_t copy_match_bytewise(uint8_t *dst, uint32_t out, uint32_t pos, uint32_t count)
{
    uint32_t dist = distance_of(out, pos);
    for (uint32_t k = 0; k < count; k++, out++)
        dst[out] = out >= dist ? dst[out - dist] : text_buf[(pos + k) & RING_MASK];
    return out;
}

/* Writes count bytes (3 to 18) of the match at ring position pos to
 * dst[out ..], which the caller has made sure fit, and returns the new
 * output count. */
static inline uint32_t copy_match(uint8_t *dst, uint32_t out, uint32_t pos, uint32_t count)
{
    uint32_t dist = distance_of(out, pos);
    if (dist > out)
        return copy_match_bytewise(dst, out, pos, count);

    uint8_t *to = dst + out;
    const uint8_t *from = to - dist;
    if (dist >= count)
        copy_short(to, from, count);
    else if (dist == 1)
        memset(to, from[0], count);
    else
        for (uint32_t k = 0; k < count; k++)
            to[k] = from[k];
    return out + count;
}

/* As copy_match, for an output with at least MAX_MATCH bytes of room:
 * a match that does not overlap its own output is copied as a whole
 * MAX_MATCH bytes, without a branch on its length. The bytes past the
 * match are written again by the items that follow. */
static inline uint32_t copy_match_with_slack(uint8_t *dst, uint32_t out, uint32_t pos,
                                             uint32_t count)
{
    uint32_t dist = distance_of(out, pos);
    if (dist < MAX_MATCH || dist > out)
        return copy_match(dst, out, pos, count);
    uint8_t *to = dst + out;
    const uint8_t *from = to - dist;
    copy8(to, from);
    copy8(to + 8, from + 8);
    to[16] = from[16];
    to[17] = from[17];
    return out + count;
}

static inline void report_progress(struct decoder *d)
{
    proc_queue = (int32_t)d->in;
    if (d->in >= d->next_notify) {
        NotifyProgress();
        d->next_notify = d->in + PROGRESS_STEP;
    }
}

/* Groups in a row while the largest form of a group fits both the source
 * left and the output room, with no bound tested per item. The positions
 * are kept in locals: every byte stored through dst could otherwise alias
 * them. */
static void decode_whole_groups(struct decoder *d)
{
    if ((d->flags & 0x200) != 0 || d->src_len < GROUP_MAX_IN || d->declared < GROUP_MAX_OUT)
        return;
    const uint8_t *const src = d->src;
    uint8_t *const dst = d->dst;
    const uint32_t in_limit = d->src_len - GROUP_MAX_IN;
    const uint32_t out_limit = d->declared - GROUP_MAX_OUT;
    uint32_t in = d->in, out = d->out;

    while (in <= in_limit && out <= out_limit) {
        uint32_t f = src[in++];
        for (int k = 0; k < 8; k++, f >>= 1) {
            if (f & 1) {
                dst[out++] = src[in++];
            } else {
                uint32_t a = src[in], b = src[in + 1];
                in += 2;
                out = copy_match_with_slack(dst, out, a | ((b & 0xF0) << 4), (b & 0x0F) + MIN_MATCH);
            }
        }
        if (in >= d->next_notify) {
            d->in = in;
            report_progress(d);
        }
    }
    d->in = in;
    d->out = out;
    d->flags = 0;
    proc_queue = (int32_t)in;
}

enum item_result { ITEM_DONE, SOURCE_ENDED, OUTPUT_FULL };

/* One item with every bound tested, as the stream's end or the declared
 * length may fall inside it. */
static enum item_result decode_one_item(struct decoder *d)
{
    d->flags >>= 1;
    if ((d->flags & 0x100) == 0) {
        if (d->in == d->src_len)
            return SOURCE_ENDED;
        d->flags = d->src[d->in++] | 0xFF00u;
    }
    if (d->flags & 1) {
        if (d->in == d->src_len)
            return SOURCE_ENDED;
        if (d->out == d->declared)
            return OUTPUT_FULL;
        d->dst[d->out++] = d->src[d->in++];
        return ITEM_DONE;
    }
    if (d->src_len - d->in < 2)
        return SOURCE_ENDED;
    uint32_t a = d->src[d->in], b = d->src[d->in + 1];
    uint32_t pos = a | ((b & 0xF0) << 4), count = (b & 0x0F) + MIN_MATCH;
    d->in += 2;
    uint32_t room = d->declared - d->out;
    if (count <= room) {
        d->out = copy_match(d->dst, d->out, pos, count);
        return ITEM_DONE;
    }
    d->out = copy_match_bytewise(d->dst, d->out, pos, room);
    return OUTPUT_FULL;
}

/* Leaves the ring as a byte-by-byte decoder would: the last bytes written
 * stand at their ring positions. */
static void update_ring(const uint8_t *dst, uint32_t out)
{
    if (out == 0)
        return;  /* dst may be null for an empty output */
    uint32_t n = out < RING_SIZE ? out : RING_SIZE;
    uint32_t first = out - n;
    uint32_t pos = (START_POS + first) & RING_MASK;
    uint32_t head = RING_SIZE - pos < n ? RING_SIZE - pos : n;

    memcpy(&text_buf[pos], dst + first, head);
    memcpy(&text_buf[0], dst + first + head, n - head);
}

static uint32_t read_le32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
           (uint32_t)p[3] << 24;
}

uint32_t DecodeBuffer(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    memset(text_buf, FILL_BYTE, START_POS);
    dst_check = 0;
    if (src_len < 4) {
        proc_queue = (int32_t)src_len;
        NotifyProgress();
        *dst_len = 0;
        return 0;
    }

    struct decoder d = { src, src_len, 4, dst, read_le32(src), 0, 0, 4 + PROGRESS_STEP };
    enum item_result result = ITEM_DONE;
    while (result == ITEM_DONE) {
        decode_whole_groups(&d);
        result = decode_one_item(&d);
        if (result == ITEM_DONE)
            report_progress(&d);
    }
    update_ring(dst, d.out);
    dst_check = d.out;

    if (result == OUTPUT_FULL) {
        *dst_len = 0;
        return 0;
    }
    proc_queue = (int32_t)src_len;
    NotifyProgress();
    *dst_len = d.out;
    return d.out;
}
