/* Binary search trees over the ring positions, one per first byte value.
 * A node p stands for the 18-byte string ring[p .. p+17]; strings of a
 * tree are ordered by their bytes 1 to 17. */
#include "match_trees.h"

#include <string.h>

static inline uint64_t load64(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

static inline void clear_node(struct tree_node *n)
{
    n->child[0] = n->child[1] = NIL_NODE;
    n->dad = NIL_NODE;
}

void InitTree(struct match_trees *t)
{
    for (int32_t i = 0; i < ROOT_BASE + 256; i++)
        clear_node(&t->nodes[i]);
}

/* Points the link of p's parent that held p at q instead. A root has a
 * right child only, so its link is always the right one. */
static inline void replace_child(struct tree_node *nodes, int32_t p, int32_t q)
{
    struct tree_node *parent = &nodes[nodes[p].dad];
    parent->child[parent->child[1] == p ? 1 : 0] = (uint16_t)q;
}

/* r, whose string equals p's, takes p's place in the tree; p leaves it. */
static inline void take_place_of(struct tree_node *nodes, int32_t p, int32_t r)
{
    nodes[r] = nodes[p];
    nodes[nodes[p].child[0]].dad = (uint16_t)r;
    nodes[nodes[p].child[1]].dad = (uint16_t)r;
    replace_child(nodes, p, r);
    clear_node(&nodes[p]);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

/* Compares bytes 1 to 17 of the key with those of each node eight at a
 * time; the first differing byte is the lowest set byte of the XOR. */
void InsertNode(struct match_trees *t, int32_t r)
{
    struct tree_node *nodes = t->nodes;
    const uint8_t *ring = t->ring;
    const uint8_t *key = &ring[r];
    const uint64_t key_lo = load64(key + 1), key_hi = load64(key + 9);
    int32_t p = ROOT_BASE + key[0];
    int32_t best_length = 0, best_position = t->match_position;
    int go_right = 1;

    nodes[r].child[0] = nodes[r].child[1] = NIL_NODE;
    for (;;) {
        int32_t next = nodes[p].child[go_right];
        if (next == NIL_NODE) {
            nodes[p].child[go_right] = (uint16_t)r;
            nodes[r].dad = (uint16_t)p;
            t->match_length = best_length;
            t->match_position = best_position;
            return;
        }
        p = next;
        const uint8_t *node = &ring[p];
        uint64_t node_word = load64(node + 1), key_word = key_lo;
        uint64_t diff = key_word ^ node_word;
        int32_t base = 1;
        if (diff == 0) {
            node_word = load64(node + 9);
            key_word = key_hi;
            diff = key_word ^ node_word;
            base = 9;
            if (diff == 0) {
                if (key[17] == node[17])
                    break;
                go_right = key[17] > node[17];
                if (17 > best_length) {
                    best_length = 17;
                    best_position = p;
                }
                continue;
            }
        }
        int shift = __builtin_ctzll(diff) & ~7;
        int32_t i = base + (shift >> 3);
        go_right = ((key_word >> shift) & 0xFF) > ((node_word >> shift) & 0xFF);
        int longer = i > best_length;
        best_position = longer ? p : best_position;
        best_length = longer ? i : best_length;
    }
    /* An equal string is already in the tree: r takes p's place. */
    t->match_length = MAX_MATCH;
    t->match_position = p;
    take_place_of(nodes, p, r);
}

#else

void InsertNode(struct match_trees *t, int32_t r)
{
    struct tree_node *nodes = t->nodes;
    const uint8_t *ring = t->ring;
    const uint8_t *key = &ring[r];
    int32_t p = ROOT_BASE + key[0];
    int go_right = 1;

    nodes[r].child[0] = nodes[r].child[1] = NIL_NODE;
    t->match_length = 0;
    for (;;) {
        int32_t next = nodes[p].child[go_right];
        if (next == NIL_NODE) {
            nodes[p].child[go_right] = (uint16_t)r;
            nodes[r].dad = (uint16_t)p;
            return;
        }
        p = next;
        int32_t i = 1;
        while (i < MAX_MATCH && key[i] == ring[p + i])
            i++;
        if (i > t->match_length) {
            t->match_position = p;
            t->match_length = i;
            if (i == MAX_MATCH)
                break;
        }
        go_right = key[i] > ring[p + i];
    }
    /* An equal string is already in the tree: r takes p's place. */
    take_place_of(nodes, p, r);
}

#endif

void InsertNodeNoMatch(struct match_trees *t, int32_t r)
{
    InsertNode(t, r);
}

void DeleteNode(struct match_trees *t, int32_t p)
{
    struct tree_node *nodes = t->nodes;
    int32_t q;

    if (nodes[p].dad == NIL_NODE)
        return;
    if (nodes[p].child[1] == NIL_NODE) {
        q = nodes[p].child[0];
    } else if (nodes[p].child[0] == NIL_NODE) {
        q = nodes[p].child[1];
    } else {
        q = nodes[p].child[0];
        if (nodes[q].child[1] != NIL_NODE) {
            do
                q = nodes[q].child[1];
            while (nodes[q].child[1] != NIL_NODE);
            nodes[nodes[q].dad].child[1] = nodes[q].child[0];
            nodes[nodes[q].child[0]].dad = nodes[q].dad;
            nodes[q].child[0] = nodes[p].child[0];
            nodes[nodes[p].child[0]].dad = (uint16_t)q;
        }
        nodes[q].child[1] = nodes[p].child[1];
        nodes[nodes[p].child[1]].dad = (uint16_t)q;
    }
    nodes[q].dad = nodes[p].dad;
    replace_child(nodes, p, q);
    clear_node(&nodes[p]);
}

/* Only the nodes' links and the roots count: the NIL_NODE entry holds
 * whatever writes for missing children left there. */
int CompareTrees(const struct match_trees *a, const struct match_trees *b)
{
    const size_t node_bytes = RING_SIZE * sizeof(struct tree_node);
    const size_t root_bytes = 256 * sizeof(struct tree_node);
    return memcmp(a->nodes, b->nodes, node_bytes) != 0 ||
           memcmp(&a->nodes[ROOT_BASE], &b->nodes[ROOT_BASE], root_bytes) != 0;
}

void CopyTrees(struct match_trees *dst, const struct match_trees *src)
{
    memcpy(dst->nodes, src->nodes, sizeof dst->nodes);
    dst->match_position = src->match_position;
    dst->match_length = src->match_length;
}
