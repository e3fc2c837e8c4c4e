/* The decoder. It writes the output straight into dst and fetches matches
 * from there; the ring is consulted only for positions this call has not
 * written yet (the initial spaces, or what earlier calls left), which only
 * the first RING_SIZE output bytes can reach, and is brought up to date
 * from dst when the call ends. Away from the ends of the source and the
 * output, whole groups are decoded with wide copies that may write past
 * an item; near them, item by item with every bound tested. */
#include "LZSS.h"
#include "common/static_state.h"

#include <string.h>

/* Bytes that a group can take from the source and give to the output. */
#define GROUP_MAX_IN (1 + 8 * 2)
#define GROUP_MAX_OUT (8 * MAX_MATCH)
/* The wide copies of the group loop write up to this many bytes past the
 * start of a match or a run of literals, and read up to 8 past a run's
 * first source byte; the items that follow write the excess again. */
#define ITEM_SPAN 24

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

static inline uint64_t load8(const uint8_t *from)
{
    uint64_t v;
    memcpy(&v, from, 8);
    return v;
}

static inline void store8(uint8_t *to, uint64_t v)
{
    memcpy(to, &v, 8);
}

static inline void copy8(uint8_t *to, const uint8_t *from)
{
    store8(to, load8(from));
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

/* Copies MAX_MATCH bytes, the first 16 in one step; from may lie 16 bytes
 * or more before to, as the last two bytes are read after that step. */
static inline void copy18(uint8_t *to, const uint8_t *from)
{
    uint8_t head[16], tail[2];
    memcpy(head, from, 16);
    memcpy(to, head, 16);
    memcpy(tail, from + 16, 2);
    memcpy(to + 16, tail, 2);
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

/* The smallest multiple of each distance 1 to 7 that is 8 or more: bytes
 * that far back equal the ones a match at that distance copies. */
static const uint8_t whole_periods[8] = { 0, 8, 8, 9, 8, 10, 12, 14 };

/* A match that overlaps its own output (dist < 16), with room for
 * ITEM_SPAN bytes at to: three steps of 8 bytes, each reading only bytes
 * already written. Below 8 the first step repeats the dist bytes before
 * to in a word, and the others copy from a whole number of periods back. */
static inline void copy_overlapping(uint8_t *to, uint32_t dist)
{
    uint32_t back = dist;
    if (dist < 8) {
        uint64_t pattern = load8(to - dist) & (~(uint64_t)0 >> (64 - 8 * dist));
        for (uint32_t width = dist; width < 8; width *= 2)
            pattern |= pattern << (8 * width);
        store8(to, pattern);
        back = whole_periods[dist];
    } else {
        copy8(to, to - back);
    }
    copy8(to + 8, to + 8 - back);
    copy8(to + 16, to + 16 - back);
}

static inline void report_progress(struct decoder *d)
{
    proc_queue = (int32_t)d->in;
    if (d->in >= d->next_notify) {
        NotifyProgress();
        d->next_notify = d->in + PROGRESS_STEP;
    }
}

/* A match inside a group, with room for ITEM_SPAN bytes at the output.
 * Where the output is shorter than the ring (near_start), its position
 * may lie before the output's start, in the ring as the call found it.
 * Returns the new output count. */
static inline __attribute__((always_inline)) uint32_t
decode_match_with_slack(const uint8_t *item, uint8_t *dst, uint32_t out, int near_start)
{
    uint32_t b = item[1];
    uint32_t pos = item[0] | ((b & 0xF0) << 4), count = (b & 0x0F) + MIN_MATCH;
    uint32_t dist = distance_of(out, pos);
    if (__builtin_expect(dist < 16 || (near_start && dist > out), 0)) {
        if (near_start && dist > out)
            return copy_match_bytewise(dst, out, pos, count);
        copy_overlapping(dst + out, dist);
        return out + count;
    }
    copy18(dst + out, dst + out - dist);
    return out + count;
}

/* Groups in a row while the largest form of a group, with the slack of
 * the wide copies, fits both the source left and the output room, with no
 * bound tested per item; near_start as for decode_match_with_slack, and
 * then only up to that point. Each literal run, up to the group's next
 * match or its end, takes one copy of 8 bytes: the source holds the
 * literals as they are. The positions are kept in locals: every byte
 * stored through dst could otherwise alias them. */
static inline __attribute__((always_inline)) void decode_groups(struct decoder *d, int near_start)
{
    const uint32_t in_room = GROUP_MAX_IN + ITEM_SPAN, out_room = GROUP_MAX_OUT + ITEM_SPAN;
    if ((d->flags & 0x200) != 0 || d->src_len < in_room || d->declared < out_room)
        return;
    const uint8_t *const src = d->src;
    uint8_t *const dst = d->dst;
    const uint32_t in_limit = d->src_len - in_room;
    const uint32_t out_limit = d->declared - out_room;
    const uint32_t out_end = near_start && out_limit >= RING_SIZE ? RING_SIZE : out_limit + 1;
    uint32_t in = d->in, out = d->out;

    while (in <= in_limit && out < out_end) {
        /* Bit k: item k is a match; bit 8 ends the group. */
        uint32_t matches = (~(uint32_t)src[in++] & 0xFF) | 0x100;
        for (;;) {
            uint32_t literals = (uint32_t)__builtin_ctz(matches);
            copy8(dst + out, src + in);
            in += literals;
            out += literals;
            matches >>= literals;
            if (matches == 1)
                break;
            out = decode_match_with_slack(src + in, dst, out, near_start);
            in += 2;
            matches >>= 1;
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

/* The groups while matches may reach before the output's start, then
 * those where no match can. */
static void decode_whole_groups(struct decoder *d)
{
    if (d->out < RING_SIZE)
        decode_groups(d, 1);
    if (d->out >= RING_SIZE)
        decode_groups(d, 0);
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
