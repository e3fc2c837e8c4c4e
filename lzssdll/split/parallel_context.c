#include "split/parallel_context.h"

#include <string.h>

static inline int32_t ring_position(uint32_t offset)
{
    return (int32_t)((START_POS + offset) & RING_MASK);
}

void StoreTakenBytes(uint8_t *ring, const uint8_t *src, uint32_t taken)
{
    for (uint32_t j = taken > RING_SIZE ? taken - RING_SIZE : 0; j < taken; j++)
        PutRingByte(ring, ring_position(j), src[j]);
}

void StartContext(struct coder_context *c, const uint8_t *src, uint32_t src_len, uint32_t at)
{
    c->src = src;
    c->src_len = src_len;
    c->at = at;
    c->trees.ring = c->ring;
    memset(c->ring, FILL_BYTE, sizeof c->ring);
    StoreTakenBytes(c->ring, src, TakenAt(at, src_len));
    InitTree(&c->trees);
    if (at == 0)
        for (int32_t k = 1; k <= MAX_MATCH; k++)
            InsertNodeNoMatch(&c->trees, START_POS - k);
    InsertNode(&c->trees, ring_position(at));
}

/* One step from offset at - 1 to at: the oldest ring slot leaves its tree
 * and takes the next input byte, if any is left, and the string at the new
 * offset enters. The offset and the input come in as arguments rather than
 * from c, since each byte stored into c->ring would make the compiler
 * reload them. */
static inline void step(struct coder_context *c, const uint8_t *src, uint32_t src_len,
                        uint32_t at, int find_match)
{
    int32_t slot = ring_position(at + MAX_MATCH - 1);
    DeleteNode(&c->trees, slot);
    if (src_len - at > MAX_MATCH - 1)
        PutRingByte(c->ring, slot, src[at + MAX_MATCH - 1]);
    if (at < src_len) {
        if (find_match)
            InsertNode(&c->trees, ring_position(at));
        else
            InsertNodeNoMatch(&c->trees, ring_position(at));
    }
}

/* The trees' insert and delete are inlined here, as in the one-core loop. */
__attribute__((flatten)) void AdvanceContext(struct coder_context *c, uint32_t to, int find_match)
{
    const uint8_t *src = c->src;
    const uint32_t src_len = c->src_len;
    uint32_t at = c->at;
    if (at == to)
        return;
    while (at + 1 < to)
        step(c, src, src_len, ++at, 0);
    step(c, src, src_len, ++at, find_match);
    c->at = at;
}

void CopyContext(struct coder_context *dst, const struct coder_context *src)
{
    CopyTrees(&dst->trees, &src->trees);
    dst->trees.ring = dst->ring;
    memcpy(dst->ring, src->ring, sizeof dst->ring);
    dst->src = src->src;
    dst->src_len = src->src_len;
    dst->at = src->at;
}
