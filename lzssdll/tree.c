/* Binary search trees over the ring positions, one per first byte value.
 * A node p stands for the 18-byte string text_buf[p .. p+17]; strings of a
 * tree are ordered by their bytes 1 to 17. */
#include "coder_state.h"

#include <string.h>

static inline uint64_t load64(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void InitTree(void)
{
    for (int32_t i = ROOT_BASE; i < ROOT_BASE + 256; i++)
        rson[i] = NIL_NODE;
    for (int32_t i = 0; i < RING_SIZE; i++)
        dad[i] = NIL_NODE;
}

/* Points the link of p's parent that held p at q instead. A root has a
 * right child only, so its link is always rson. */
static inline void replace_child(int32_t p, int32_t q)
{
    int32_t parent = dad[p];
    if (rson[parent] == p)
        rson[parent] = q;
    else
        lson[parent] = q;
}

/* r, whose string equals p's, takes p's place in the tree; p leaves it. */
static inline void take_place_of(int32_t p, int32_t r)
{
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    replace_child(p, r);
    dad[p] = NIL_NODE;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

/* Compares bytes 1 to 17 of the key with those of each node eight at a
 * time; the first differing byte is the lowest set byte of the XOR. */
void InsertNode(int32_t r)
{
    const uint8_t *key = &text_buf[r];
    const uint64_t key_lo = load64(key + 1), key_hi = load64(key + 9);
    int32_t p = ROOT_BASE + key[0];
    int32_t best_length = 0, best_position = match_position;
    int go_right = 1;

    lson[r] = rson[r] = NIL_NODE;
    for (;;) {
        int32_t next = go_right ? rson[p] : lson[p];
        if (next == NIL_NODE) {
            if (go_right)
                rson[p] = r;
            else
                lson[p] = r;
            dad[r] = p;
            match_length = best_length;
            match_position = best_position;
            return;
        }
        p = next;
        const uint8_t *node = &text_buf[p];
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
    match_length = MAX_MATCH;
    match_position = p;
    take_place_of(p, r);
}

#else

void InsertNode(int32_t r)
{
    const uint8_t *key = &text_buf[r];
    int32_t p = ROOT_BASE + key[0];
    int cmp = 1;

    lson[r] = rson[r] = NIL_NODE;
    match_length = 0;
    for (;;) {
        int32_t *link = cmp > 0 ? &rson[p] : &lson[p];
        if (*link == NIL_NODE) {
            *link = r;
            dad[r] = p;
            return;
        }
        p = *link;
        int32_t i = 1;
        while (i < MAX_MATCH && key[i] == text_buf[p + i])
            i++;
        if (i > match_length) {
            match_position = p;
            match_length = i;
            if (i == MAX_MATCH)
                break;
        }
        cmp = (int)key[i] - (int)text_buf[p + i];
    }
    /* An equal string is already in the tree: r takes p's place. */
    take_place_of(p, r);
}

#endif

void DeleteNode(int32_t p)
{
    int32_t q;

    if (dad[p] == NIL_NODE)
        return;
    if (rson[p] == NIL_NODE) {
        q = lson[p];
    } else if (lson[p] == NIL_NODE) {
        q = rson[p];
    } else {
        q = lson[p];
        if (rson[q] != NIL_NODE) {
            do
                q = rson[q];
            while (rson[q] != NIL_NODE);
            rson[dad[q]] = lson[q];
            dad[lson[q]] = dad[q];
            lson[q] = lson[p];
            dad[lson[p]] = q;
        }
        rson[q] = rson[p];
        dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    replace_child(p, q);
    dad[p] = NIL_NODE;
}
