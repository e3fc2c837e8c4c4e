/* Binary search trees over the ring positions, one per first byte value.
 * A node p stands for the 18-byte string ring[p .. p+17]; strings of a
 * tree are ordered by their bytes 1 to 17.
 *
 * Besides the tree links every node keeps its neighbours in sort order (a
 * thread through the tree) and how many bytes it shares with each of them.
 * These make the shortcuts below exact; the trees stay node for node what
 * the walk from the root builds, whichever way a node's place is found:
 * - DeleteNode finds the node that replaces one with two children, its
 *   predecessor, without walking down;
 * - where the string at r-1 took the place of an equal string at p, the
 *   string at r often equals the one at p+1 and takes its place (inside a
 *   run of one byte, p+1 is r-1, so runs need no case of their own);
 * - the suffix finger: r's place usually lies a step or two along the
 *   thread from the successor of r-1's neighbour;
 * - else the last node whose string began with the same four bytes;
 * - else the walk from the root, eight bytes compared at a time;
 * - the match position, the first node of the root's search path with the
 *   longest match, is found by climbing from r's place, or for a short
 *   match by walking down to the first node that long; where walks from
 *   the root are short, inserts whose match the encoder uses take that
 *   walk straight away. Inserts inside a match need no match at all. */
#include "encode/match_trees.h"

#include <string.h>

/* Thread steps the finger takes before it gives way to the walk from the
 * root. */
#define FINGER_STEPS 6
/* walk_length holds the nodes a walk from the root visits, on average
 * over the last walks, in units of 1 / 2^WALK_LENGTH_SHIFT. */
#define WALK_LENGTH_SHIFT 4
/* The second finger remembers the last node per hash of a string's first
 * RECENT_PREFIX bytes. */
#define RECENT_PREFIX 4
/* Matches at least this long are placed by climbing from r's place, shorter
 * ones by walking down from the root. */
#define CLIMB_FROM 8
/* Walks from the root that visit fewer nodes than this, on average, are
 * taken for matches straight away. */
#define SHORT_WALK 24

static inline uint64_t load_be64(const uint8_t *p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

/* Bytes 1 to 17 of a string as big-endian words: 1-8, 9-16 and 10-17. */
struct key {
    uint64_t w1, w2, w3;
};

/* Byte 17 was stored into the ring just before the insert, so the last
 * word is built from the second rather than loaded across that store. */
static inline void load_key(struct key *k, const uint8_t *s)
{
    k->w1 = load_be64(s + 1);
    k->w2 = load_be64(s + 9);
    k->w3 = k->w2 << 8 | s[17];
}

/* How far the key matches string s: the first index 1..17 where they
 * differ, or 18 when they are equal. *greater is 1 when the key sorts
 * after s. */
static inline int32_t match_key(const struct key *k, const uint8_t *s, int *greater)
{
    uint64_t w = load_be64(s + 1);
    if (__builtin_expect(w != k->w1, 1)) {
        *greater = k->w1 > w;
        return 1 + (__builtin_clzll(w ^ k->w1) >> 3);
    }
    w = load_be64(s + 9);
    if (w != k->w2) {
        *greater = k->w2 > w;
        return 9 + (__builtin_clzll(w ^ k->w2) >> 3);
    }
    w = load_be64(s + 10);
    *greater = k->w3 > w;
    return w == k->w3 ? MAX_MATCH : MAX_MATCH - 1;
}

/* a when c is 1, b when it is 0, without a branch (which would guess
 * badly in these places). */
static inline int32_t select_if(int c, int32_t a, int32_t b)
{
#if defined(__GNUC__) && defined(__x86_64__) && !defined(LZSS_PORTABLE_C)
    __asm__("test %[c], %[c]\n\tcmovnz %[a], %[b]" : [b] "+r"(b) : [c] "r"(c), [a] "r"(a) : "cc");
    return b;
#else
    return b ^ ((a ^ b) & -(int32_t)c);
#endif
}

static inline void clear_node(struct tree_node *n)
{
    n->child[0] = n->child[1] = NIL_NODE;
    n->dad = NIL_NODE;
    n->thread[0] = n->thread[1] = NIL_NODE;
    n->pred_length = 0;
    n->succ_length = 0;
}

void InitTree(struct match_trees *t)
{
    for (int32_t i = 0; i < ROOT_BASE + 256; i++)
        clear_node(&t->nodes[i]);
    for (int32_t i = 0; i < (1 << RECENT_BITS); i++)
        t->recent[i] = NIL_NODE;
    t->walk_length = 0;
    t->replaced_by = t->replaced = NIL_NODE;
}

/* Points the link of p's parent that held p at q instead. A root has a
 * right child only, so its link is always the right one. */
static inline void replace_child(struct tree_node *nodes, int32_t p, int32_t q)
{
    struct tree_node *parent = &nodes[nodes[p].dad];
    parent->child[parent->child[1] == p] = (uint16_t)q;
}

/* r, whose string equals p's, takes p's place in the tree and in the
 * thread; p leaves. Links to NIL_NODE write into its entry harmlessly. */
static void take_place_of(struct tree_node *nodes, int32_t p, int32_t r)
{
    nodes[r] = nodes[p];
    nodes[nodes[p].child[0]].dad = (uint16_t)r;
    nodes[nodes[p].child[1]].dad = (uint16_t)r;
    nodes[nodes[p].thread[0]].thread[1] = (uint16_t)r;
    nodes[nodes[p].thread[1]].thread[0] = (uint16_t)r;
    replace_child(nodes, p, r);
    clear_node(&nodes[p]);
}

/* take_place_of for an insert, remembered for the next one. */
static inline void replace_equal(struct match_trees *t, int32_t p, int32_t r)
{
    take_place_of(t->nodes, p, r);
    t->replaced_by = r;
    t->replaced = p;
}

/* Equal continuation. When the string at r-1 took the place of an equal
 * string at p, the strings at r and p+1 share their first 17 bytes: the only
 * byte stored since, at r+17, lies in neither. If p+1 is still in a tree and
 * the last bytes agree too, r's string equals p+1's, and p+1 is the one node
 * that holds it: the walk from the root would stop there with a match of
 * 18. Returns p+1 then, else NIL_NODE. Not where r or p+1 is ring position 0:
 * the string before it reads the copy behind the ring's end, which a call's
 * first bytes have not yet brought up to date. */
static inline int32_t equal_continuation(const struct match_trees *t, int32_t r)
{
    int32_t q = (t->replaced + 1) & RING_MASK;
    if (t->replaced_by != ((r - 1) & RING_MASK) || r == 0 || q == 0)
        return NIL_NODE;
    if (t->nodes[q].dad == NIL_NODE || t->ring[q + MAX_MATCH - 1] != t->ring[r + MAX_MATCH - 1])
        return NIL_NODE;
    return q;
}

/* Where a key belongs in its tree: between two nodes adjacent in sort
 * order, with the match lengths of both; or at the node equal to it.
 * Indexed by whether the key sorts after the node: next[1] is the node
 * before the gap, next[0] the node after it (NIL_NODE at an end of the
 * tree, with length 0). */
struct gap {
    int32_t next[2];
    int32_t length[2];
    int32_t equal; /* the node with an equal string, or NIL_NODE */
};

/* right when a > b, else left: chosen by a conditional move straight from
 * the comparison, which keeps the walk's chain of loads short. LZSS_PORTABLE_C
 * builds the plain C form on x86-64 too, for the tests. */
static inline uint32_t pick_if_above(uint64_t a, uint64_t b, uint32_t right, uint32_t left)
{
#if defined(__GNUC__) && defined(__x86_64__) && !defined(LZSS_PORTABLE_C)
    __asm__("cmp %[b], %[a]\n\tcmova %[right], %[left]"
            : [left] "+r"(left)
            : [a] "r"(a), [b] "r"(b), [right] "r"(right)
            : "cc");
    return left;
#else
    return a > b ? right : left;
#endif
}

/* One step of a walk down the tree: how far the key matches node p, on
 * which side of it the key lies, and p's child on that side. */
static inline uint32_t step_down(const struct match_trees *t, const struct key *k, uint32_t p,
                                 int *greater, int32_t *length)
{
    uint32_t left = t->nodes[p].child[0], right = t->nodes[p].child[1];
    uint64_t w = load_be64(&t->ring[p] + 1);
    if (__builtin_expect(w != k->w1, 1)) {
        *greater = k->w1 > w;
        *length = 1 + (__builtin_clzll(w ^ k->w1) >> 3);
        return pick_if_above(k->w1, w, right, left);
    }
    *length = match_key(k, &t->ring[p], greater);
    return *greater ? right : left;
}

/* The walk from the root. When best is given it also finds the match as
 * the walk does: the first node on the path with the longest match.
 * Returns the number of nodes visited. */
static inline int32_t find_gap_from_root(const struct match_trees *t, const struct key *k,
                                         int32_t root, struct gap *g, int32_t *best_length,
                                         int32_t *best_position)
{
    /* Unsigned, so that indexing with it needs no sign extension. */
    uint32_t p = t->nodes[root].child[1];
    int32_t length_max = 0, position = NIL_NODE, visited = 0;

    g->next[0] = g->next[1] = NIL_NODE;
    g->length[0] = g->length[1] = 0;
    g->equal = NIL_NODE;
    while (__builtin_expect(p != NIL_NODE, 1)) {
        visited++;
        int greater;
        int32_t length;
        uint32_t next = step_down(t, k, p, &greater, &length);
        if (length == MAX_MATCH) {
            g->equal = (int32_t)p;
            length_max = MAX_MATCH;
            position = (int32_t)p;
            break;
        }
        g->next[greater] = (int32_t)p;
        g->length[greater] = length;
        int longer = length > length_max;
        position = longer ? (int32_t)p : position;
        length_max = longer ? length : length_max;
        p = next;
    }
    if (best_length) {
        *best_length = length_max;
        *best_position = position;
    }
    return visited;
}

/* Walks the thread from near, which shares near_length bytes with the key
 * and lies on its side `greater`, to the key's gap. Returns the number of
 * nodes compared, or 0 when the gap lies more than FINGER_STEPS steps off. */
static inline int32_t walk_to_gap(const struct match_trees *t, const struct key *k,
                                  int32_t near, int32_t near_length, int greater,
                                  struct gap *g)
{
    const struct tree_node *nodes = t->nodes;
    int32_t compared = 0;

    /* Step from near towards the key until the next node lies beyond it. */
    for (int steps = 0; steps < FINGER_STEPS; steps++) {
        int32_t far = nodes[near].thread[greater], far_length = 0;
        int far_greater = !greater;
        if (far != NIL_NODE) {
            far_length = match_key(k, &t->ring[far], &far_greater);
            compared++;
            if (far_length == MAX_MATCH) {
                g->equal = far;
                return compared;
            }
        }
        if (far_greater != greater) {
            g->equal = NIL_NODE;
            g->next[greater] = near;
            g->length[greater] = near_length;
            g->next[!greater] = far;
            g->length[!greater] = far_length;
            return compared + 1;
        }
        near = far;
        near_length = far_length;
    }
    return 0;
}

/* The suffix finger. When the string at r-1 shares L >= 2 bytes with a
 * neighbour nb in sort order, the string at nb+1 begins like r's, shares
 * L-1 bytes with it, lies on the same side of it as nb of r-1, and lies near
 * it in sort order: a step or two along the thread from there usually
 * finds r's gap. Returns 0 when there is no such start or the gap lies
 * further off. It is tried even where it mostly misses (short shared
 * lengths, on text): a miss costs less than the walks its hits save. */
static inline __attribute__((always_inline)) int find_gap_near(const struct match_trees *t,
                                                               const struct key *k, int32_t r,
                                                               struct gap *g)
{
    const struct tree_node *nodes = t->nodes;
    int32_t prev = (r - 1) & RING_MASK;
    if (nodes[prev].dad == NIL_NODE)
        return 0;

    int32_t below = nodes[prev].thread[0], above = nodes[prev].thread[1];
    int32_t below_length = nodes[prev].pred_length;
    int32_t above_length = nodes[prev].succ_length;
    int greater = below_length >= above_length; /* the key sorts after near */
    int32_t nb = select_if(greater, below, above);
    int32_t shared = select_if(greater, below_length, above_length);
    if (shared < 2)
        return 0;
    int32_t near = (nb + 1) & RING_MASK;
    if (nodes[near].dad == NIL_NODE)
        return 0;
    int32_t near_length = shared - 1;
    if (r == 0 || near == 0) {
        /* The strings of r-1 or nb read the copy behind the ring's end,
         * which a call's first bytes have not yet brought up to date. */
        if (t->ring[near] != t->ring[r])
            return 0;
        near_length = match_key(k, &t->ring[near], &greater);
        if (near_length == MAX_MATCH) {
            g->equal = near;
            return 1;
        }
    }
    return walk_to_gap(t, k, near, near_length, greater, g) != 0;
}

/* The slot in recent[] for the string at key: its first RECENT_PREFIX bytes
 * hashed. */
static inline uint32_t recent_slot(const uint8_t *key)
{
    uint32_t v;
    memcpy(&v, key, sizeof v);
    return (v * 2654435761u) >> (32 - RECENT_BITS);
}

/* The second finger: the last node entered whose string began like the
 * key's. When it shares at least RECENT_PREFIX bytes with the key, few
 * nodes lie between them. Returns 0 when it does not, or the gap is far. */
static inline int find_gap_by_recent(const struct match_trees *t, const struct key *k, int32_t r,
                              int32_t near, struct gap *g)
{
    if (near == NIL_NODE || t->nodes[near].dad == NIL_NODE || t->ring[near] != t->ring[r])
        return 0;
    int greater;
    int32_t near_length = match_key(k, &t->ring[near], &greater);
    if (near_length == MAX_MATCH) {
        g->equal = near;
        return 1;
    }
    return near_length >= RECENT_PREFIX && walk_to_gap(t, k, near, near_length, greater, g) != 0;
}

/* Enters r as a leaf in its gap: as the right child of the node before it
 * when that has none, else as the left child of the node after it, which
 * then has none; in an empty tree under the root. Returns the parent. */
static inline int32_t link_leaf(struct match_trees *t, int32_t r, int32_t root,
                                const struct gap *g)
{
    struct tree_node *nodes = t->nodes;
    int32_t lo = g->next[1], hi = g->next[0];
    /* Reading the NIL_NODE entry is harmless; its links are NIL_NODE or
     * stray writes, and lo is tested for NIL_NODE too. */
    int right = (lo != NIL_NODE) & (nodes[lo].child[1] == NIL_NODE);
    int32_t parent = select_if(right, lo, select_if(hi != NIL_NODE, hi, root));
    right = right | (hi == NIL_NODE);
    nodes[parent].child[right] = (uint16_t)r;
    struct tree_node *n = &nodes[r];
    n->child[0] = n->child[1] = NIL_NODE;
    n->dad = (uint16_t)parent;
    n->thread[0] = (uint16_t)lo;
    n->thread[1] = (uint16_t)hi;
    n->pred_length = (uint8_t)g->length[1];
    n->succ_length = (uint8_t)g->length[0];
    nodes[lo].thread[1] = (uint16_t)r;
    nodes[hi].thread[0] = (uint16_t)r;
    nodes[hi].pred_length = (uint8_t)g->length[0];
    nodes[lo].succ_length = (uint8_t)g->length[1];
    return parent;
}

/* The first node on the root's search path to r's place whose match is
 * length long (the longest). Climbs from r's parent: on either side of the
 * path the match only grows towards r, so a side is done once one of its
 * nodes matches less. A node's side is the side the key lies on, which
 * the comparison tells, so the climb's one chain of loads is the parents. */
static int32_t first_longest_on_path(const struct match_trees *t, const struct key *k,
                                     int32_t parent, int32_t length)
{
    const struct tree_node *nodes = t->nodes;
    int open[2] = { 1, 1 }; /* [1]: the nodes before the key */
    int32_t best = NIL_NODE;

    for (int32_t x = parent; x < ROOT_BASE; x = nodes[x].dad) {
        int side;
        int as_long = match_key(k, &t->ring[x], &side) == length;
        best = select_if(open[side] & as_long, x, best);
        open[side] &= as_long;
        if (!(open[0] | open[1]))
            break;
    }
    return best;
}

/* The same node found from the root: the walk's first node that matches
 * length long. When the match is short, many nodes share it and the first
 * of them lies high up, nearer the root than r's place. */
static int32_t first_longest_from_root(const struct match_trees *t, const struct key *k,
                                       int32_t root, int32_t length)
{
    for (uint32_t p = t->nodes[root].child[1]; p != NIL_NODE;) {
        int greater;
        int32_t p_length;
        uint32_t next = step_down(t, k, p, &greater, &p_length);
        if (p_length == length)
            return (int32_t)p;
        p = next;
    }
    return NIL_NODE; /* not reached: r's parent is on the path */
}

/* Inlined into both callers, so that want_match is a constant in each. */
static inline __attribute__((always_inline)) void insert(struct match_trees *t, int32_t r,
                                                         int want_match)
{
    const uint8_t *key = &t->ring[r];
    int32_t root = ROOT_BASE + key[0];
    struct key k;
    struct gap g;

    int32_t equal = equal_continuation(t, r);
    if (equal != NIL_NODE) {
        t->match_length = MAX_MATCH;
        t->match_position = equal;
        replace_equal(t, equal, r);
        return;
    }
    load_key(&k, key);
    /* The second finger's memory is read only when the first misses, and
     * learns r on every path. */
    uint16_t *recent = &t->recent[recent_slot(key)];
    /* Where the walk from the root is short, it finds a match's position
     * for less than a finger and the search for the position after it. */
    int walk_is_short = want_match && (t->walk_length >> WALK_LENGTH_SHIFT) < SHORT_WALK;
    int near = !walk_is_short &&
               (find_gap_near(t, &k, r, &g) || find_gap_by_recent(t, &k, r, *recent, &g));
    *recent = (uint16_t)r;
    if (!near) {
        int32_t visited;
        if (want_match)
            visited = find_gap_from_root(t, &k, root, &g, &t->match_length, &t->match_position);
        else
            visited = find_gap_from_root(t, &k, root, &g, 0, 0);
        t->walk_length += visited - (t->walk_length >> WALK_LENGTH_SHIFT);
        if (g.equal != NIL_NODE) {
            replace_equal(t, g.equal, r);
        } else {
            link_leaf(t, r, root, &g);
            t->replaced_by = NIL_NODE;
        }
        return;
    }
    if (g.equal != NIL_NODE) {
        t->match_length = MAX_MATCH;
        t->match_position = g.equal;
        replace_equal(t, g.equal, r);
        return;
    }
    int32_t parent = link_leaf(t, r, root, &g);
    t->replaced_by = NIL_NODE;
    if (want_match) {
        int32_t length = g.length[0] > g.length[1] ? g.length[0] : g.length[1];
        t->match_length = length;
        if (length >= MIN_MATCH)
            t->match_position = length < CLIMB_FROM
                                    ? first_longest_from_root(t, &k, root, length)
                                    : first_longest_on_path(t, &k, parent, length);
    }
}

void InsertNode(struct match_trees *t, int32_t r)
{
    insert(t, r, 1);
}

void InsertNodeNoMatch(struct match_trees *t, int32_t r)
{
    insert(t, r, 0);
}

void DeleteNode(struct match_trees *t, int32_t p)
{
    struct tree_node *nodes = t->nodes;
    struct tree_node *n = &nodes[p];
    int32_t lo = n->thread[0], hi = n->thread[1], q;

    if (n->dad == NIL_NODE)
        return;
    if (n->child[1] == NIL_NODE) {
        q = n->child[0];
    } else if (n->child[0] == NIL_NODE) {
        q = n->child[1];
    } else {
        q = lo; /* the rightmost node of p's left subtree */
        if (q != n->child[0]) {
            nodes[nodes[q].dad].child[1] = nodes[q].child[0];
            nodes[nodes[q].child[0]].dad = nodes[q].dad;
            nodes[q].child[0] = n->child[0];
            nodes[n->child[0]].dad = (uint16_t)q;
        }
        nodes[q].child[1] = n->child[1];
        nodes[n->child[1]].dad = (uint16_t)q;
    }
    nodes[q].dad = n->dad;
    replace_child(nodes, p, q);

    /* Strings in sort order share with each other the least of what the
     * neighbours between them share. */
    nodes[lo].thread[1] = (uint16_t)hi;
    nodes[hi].thread[0] = (uint16_t)lo;
    uint8_t shared = n->succ_length < n->pred_length ? n->succ_length : n->pred_length;
    nodes[hi].pred_length = shared;
    nodes[lo].succ_length = shared;
    clear_node(n);
}

/* The nodes and the roots count (a node's thread and shared length follow
 * from the trees); the NIL_NODE entry holds whatever writes for missing
 * children left there, and the fingers' memory only steers the search. */
int CompareTrees(const struct match_trees *a, const struct match_trees *b)
{
    const size_t node_bytes = RING_SIZE * sizeof(struct tree_node);
    const size_t root_bytes = 256 * sizeof(struct tree_node);
    return memcmp(a->nodes, b->nodes, node_bytes) != 0 ||
           memcmp(&a->nodes[ROOT_BASE], &b->nodes[ROOT_BASE], root_bytes) != 0;
}

/* The fingers' memory is left as it is: it only steers the search. */
void CopyTrees(struct match_trees *dst, const struct match_trees *src)
{
    memcpy(dst->nodes, src->nodes, sizeof dst->nodes);
    dst->match_position = src->match_position;
    dst->match_length = src->match_length;
    /* Its last insert was not made over dst's ring. */
    dst->replaced_by = NIL_NODE;
}
