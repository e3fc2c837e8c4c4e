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

/* Index of the first of bytes 1..17 where a and b differ, or MAX_MATCH when
 * they all agree. Compares eight bytes at a time. */
static inline int32_t common_length(const uint8_t *a, const uint8_t *b)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t diff = load64(a + 1) ^ load64(b + 1);
    if (diff != 0)
        return 1 + (__builtin_ctzll(diff) >> 3);
    diff = load64(a + 9) ^ load64(b + 9);
    if (diff != 0)
        return 9 + (__builtin_ctzll(diff) >> 3);
    return a[17] == b[17] ? MAX_MATCH : 17;
#else
    int32_t i = 1;
    while (i < MAX_MATCH && a[i] == b[i])
        i++;
    return i;
#endif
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
        int32_t i = common_length(key, &text_buf[p]);
        if (i > match_length) {
            match_position = p;
            match_length = i;
            if (i == MAX_MATCH)
                break;
        }
        cmp = (int)key[i] - (int)text_buf[p + i];
    }
    /* An equal string is already in the tree: r takes p's place. */
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    replace_child(p, r);
    dad[p] = NIL_NODE;
}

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
