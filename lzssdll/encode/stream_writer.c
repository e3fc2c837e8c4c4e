/*
 * Gathers items in group before copying them to dst, because the flag byte in front depends on all
 * of them.
 */
#include "encode/stream_writer.h"

#include <string.h>

static void open_group(struct stream_writer *w)
{
    w->group[0] = 0;
    w->group_length = 1;
    w->mask = 1;
}

void StartStream(struct stream_writer *w, uint8_t *dst, uint32_t src_len)
{
    w->dst = dst;
    w->count = 4;
    w->limit = src_len;
    store_le32(dst, src_len);
    open_group(w);
}

int WriteGroup(struct stream_writer *w)
{
    uint64_t room = w->count <= w->limit ? w->limit - w->count : 0;
    if (w->group_length <= room) {
        memcpy(w->dst + w->count, w->group, w->group_length);
        w->count += w->group_length;
        open_group(w);
        return 1;
    }
    /* With limit 100, count 95 and a 9-byte group, six bytes go out and count ends at 101. */
    memcpy(w->dst + w->count, w->group, room + 1);
    w->count += (uint32_t)room + 1;
    return 0;
}
