#include "encode/encode_items.h"

#include "common/static_state.h"

/* Appends the item at r: the match found for it, or the literal when the
 * match is too short (which then covers one byte). */
static int append_item(struct stream_writer *w, struct match_trees *t, int32_t r)
{
    if (t->match_length < MIN_MATCH) {
        t->match_length = 1;
        return PutLiteral(w, text_buf[r]);
    }
    return PutMatch(w, t->match_position, t->match_length);
}

/* The loop's place in the ring and in the input. It lives in locals: the
 * byte stores into the ring may alias any field of struct encoder, so kept
 * there it would be reloaded after each of them. */
struct cursor {
    int32_t s, r; /* oldest and current ring position */
    uint32_t in;  /* input bytes taken */
};

/* Drops the oldest string, takes the input byte c into the ring in its
 * place and enters the string that c completes. */
static inline void take_byte(struct match_trees *t, struct cursor *at, uint8_t c, int want_match)
{
    DeleteNode(t, at->s);
    PutRingByte(text_buf, at->s, c);
    at->s = (at->s + 1) & RING_MASK;
    at->r = (at->r + 1) & RING_MASK;
    if (want_match)
        InsertNode(t, at->r);
    else
        InsertNodeNoMatch(t, at->r);
}

/* The trees' insert and delete are inlined here: they run once per input
 * byte, and their calls cost a measurable share of the loop. */
__attribute__((flatten)) int EncodeItems(struct encoder *e)
{
    struct match_trees *t = e->t;
    const uint8_t *src = e->src;
    const uint32_t src_len = e->src_len;
    struct cursor at = { e->s, e->r, e->in };
    int32_t len = e->len;
    int written = 1;

    do {
        if (t->match_length > len)
            t->match_length = len;
        if (!append_item(&e->w, t, at.r)) {
            written = 0;
            break;
        }

        /* Only the last insert of an item finds the next item's match. */
        int32_t last = t->match_length, taken = 0;
        uint32_t left = src_len - at.in;
        int32_t with_input = (uint32_t)last < left ? last : (int32_t)left;
        for (; taken < with_input - 1; taken++)
            take_byte(t, &at, src[at.in++], 0);
        if (taken < with_input) {
            take_byte(t, &at, src[at.in++], taken + 1 == last);
            taken++;
        }
        textsize += (uint32_t)taken;
        if (textsize > printcount) {
            proc_queue = (int32_t)at.in;
            NotifyProgress();
            printcount += PROGRESS_STEP;
        }
        for (; taken < last; taken++) {
            DeleteNode(t, at.s);
            at.s = (at.s + 1) & RING_MASK;
            at.r = (at.r + 1) & RING_MASK;
            if (--len != 0) {
                if (taken + 1 < last)
                    InsertNodeNoMatch(t, at.r);
                else
                    InsertNode(t, at.r);
            }
        }
    } while (len > 0);
    e->s = at.s;
    e->r = at.r;
    e->in = at.in;
    e->len = len;
    return written;
}
