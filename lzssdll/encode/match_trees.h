/* The encoder's binary search trees over the ring positions, one tree per
 * first byte value, as one self-contained instance: the main coder has one
 * over text_buf, and a worker may keep another over a ring of its own.
 * Internal to the library. */
#ifndef LZSS_MATCH_TREES_H
#define LZSS_MATCH_TREES_H

#include "common/static_state.h"

#include <stdint.h>

/* Links of one node, or of a root (which uses child[1] only). NIL_NODE
 * means no child, or for dad: not in a tree. */
struct tree_node {
    uint16_t child[2];  /* [0] left, [1] right */
    uint16_t dad;
    uint16_t thread[2]; /* [0] predecessor, [1] successor in sort order */
    /* Bytes shared with the predecessor and with the successor, 0 without
     * one; the finger reads both from r-1's node in one load. */
    uint8_t pred_length;
    uint8_t succ_length;
};

#define RECENT_BITS 12

struct match_trees {
    /* The ring the nodes' strings are read from: RING_SIZE + MAX_MATCH - 1
     * bytes, positions 0 to MAX_MATCH - 2 repeated behind the end. */
    const uint8_t *ring;
    /* Result of InsertNode: the best match for the inserted string. */
    int32_t match_position;
    int32_t match_length;
    /* Nodes 0 .. RING_SIZE - 1, the NIL_NODE entry (which takes the writes
     * meant for a missing child's parent), then the 256 roots. */
    struct tree_node nodes[ROOT_BASE + 256];
    /* What steers the search; the trees come out the same either way. */
    int32_t walk_length; /* recent walks from the root, their nodes */
    /* The last insert when it took the place of an equal string: the
     * position inserted and the one it replaced; NIL_NODE otherwise. */
    int32_t replaced_by, replaced;
    uint16_t recent[1 << RECENT_BITS]; /* the last node per string prefix */
};

/* Empties all trees; every node is left with empty links. */
void InitTree(struct match_trees *t);

/* Finds the longest match for the string at ring position r among the nodes
 * of its tree, leaves it in match_position and match_length, and enters r in
 * the tree; a node holding an equal string leaves the tree and r takes its
 * place. match_position is the walk's only when match_length is at least
 * MIN_MATCH, the only case in which the encoder uses it. */
void InsertNode(struct match_trees *t, int32_t r);

/* Enters r exactly as InsertNode does, but leaves match_position and
 * match_length unspecified. */
void InsertNodeNoMatch(struct match_trees *t, int32_t r);

/* Takes p out of its tree; does nothing when p is in no tree. */
void DeleteNode(struct match_trees *t, int32_t p);

/* 0 when a and b hold the same trees node for node (their rings and match
 * results are not compared), nonzero otherwise. */
int CompareTrees(const struct match_trees *a, const struct match_trees *b);

/* Makes dst's trees and match result those of src; dst keeps its ring and
 * what steers its search. */
void CopyTrees(struct match_trees *dst, const struct match_trees *src);

#endif
