/* One coder's walk over an input with trees and a ring of its own, so that
 * several coders can work on one input at once. The ring and the trees at
 * an input offset depend on the data alone, not on the codes chosen: each
 * step takes one byte in, deletes one node and enters one. Internal to the
 * library. */
#ifndef LZSS_PARALLEL_CONTEXT_H
#define LZSS_PARALLEL_CONTEXT_H

#include "encode/match_trees.h"
#include "common/static_state.h"

#include <stdint.h>

struct coder_context {
    struct match_trees trees; /* over ring */
    uint8_t ring[RING_SIZE + MAX_MATCH - 1];
    const uint8_t *src;
    uint32_t src_len;
    /* Input offset of the string entered last: the lookahead starts there
     * and src[at + MAX_MATCH - 1] is the newest byte taken, as in the
     * one-core coder before it codes the byte at `at`. */
    uint32_t at;
};

/* Bytes the one-core coder has taken from an input of n bytes when its
 * lookahead starts at input offset at. */
static inline uint32_t TakenAt(uint32_t at, uint32_t n)
{
    return n - at > MAX_MATCH ? at + MAX_MATCH : n;
}

/* Stores the last (up to RING_SIZE) of the first `taken` bytes of src at
 * their ring positions, and in the copy behind the ring, as taking them in
 * one by one would. */
void StoreTakenBytes(uint8_t *ring, const uint8_t *src, uint32_t taken);

/* Starts c at input offset at, with the match for the string there found.
 * At 0 it starts as Encode does; elsewhere (at >= MAX_MATCH - 1) with the
 * ring as it stands there and empty trees. Ring bytes no input of 35 bytes
 * or more can compare are spaces. */
void StartContext(struct coder_context *c, const uint8_t *src, uint32_t src_len, uint32_t at);

/* Steps c on to input offset to (not before c->at). Only the last string
 * entered has its match found, and only when find_match is nonzero. */
void AdvanceContext(struct coder_context *c, uint32_t to, int find_match);

/* StartContext and AdvanceContext as built for one kind of processor
 * (cpu_dispatch.h chooses). */
struct context_steps {
    void (*start)(struct coder_context *c, const uint8_t *src, uint32_t src_len, uint32_t at);
    void (*advance)(struct coder_context *c, uint32_t to, int find_match);
};

/* Makes dst stand where src stands, over its own ring. */
void CopyContext(struct coder_context *dst, const struct coder_context *src);

/* The code for the bytes at c->at: its length (1 for a literal) and, for a
 * match, its ring position. Needs the match found at c->at. */
static inline uint32_t ContextCode(const struct coder_context *c, int32_t *position)
{
    uint32_t left = c->src_len - c->at;
    uint32_t length = (uint32_t)c->trees.match_length;
    if (length > left)
        length = left;
    *position = c->trees.match_position;
    return length < MIN_MATCH ? 1 : length;
}

#endif
