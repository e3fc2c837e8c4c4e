#include "encode_items.h"

#include "coder_state.h"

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

/* Drops the oldest string, takes the input byte c into the ring in its
 * place and enters the string that c completes. */
static inline void take_byte(struct encoder *e, uint8_t c, int want_match)
{
    DeleteNode(e->t, e->s);
    text_buf[e->s] = c;
    if (e->s < MAX_MATCH - 1)
        text_buf[e->s + RING_SIZE] = c;
    e->s = (e->s + 1) & RING_MASK;
    e->r = (e->r + 1) & RING_MASK;
    if (want_match)
        InsertNode(e->t, e->r);
    else
        InsertNodeNoMatch(e->t, e->r);
}

/* The trees' insert and delete are inlined here: they run once per input
 * byte, and their calls cost a measurable share of the loop. */
__attribute__((flatten)) int EncodeItems(struct encoder *e)
{
    struct match_trees *t = e->t;
    do {
        if (t->match_length > e->len)
            t->match_length = e->len;
        if (!append_item(&e->w, t, e->r))
            return 0;

        /* Only the last insert of an item finds the next item's match. */
        int32_t last = t->match_length, taken = 0;
        uint32_t left = e->src_len - e->in;
        int32_t with_input = (uint32_t)last < left ? last : (int32_t)left;
        for (; taken < with_input - 1; taken++)
            take_byte(e, e->src[e->in++], 0);
        if (taken < with_input) {
            take_byte(e, e->src[e->in++], taken + 1 == last);
            taken++;
        }
        textsize += (uint32_t)taken;
        if (textsize > printcount) {
            proc_queue = (int32_t)e->in;
            NotifyProgress();
            printcount += PROGRESS_STEP;
        }
        for (; taken < last; taken++) {
            DeleteNode(t, e->s);
            e->s = (e->s + 1) & RING_MASK;
            e->r = (e->r + 1) & RING_MASK;
            if (--e->len != 0) {
                if (taken + 1 < last)
                    InsertNodeNoMatch(t, e->r);
                else
                    InsertNode(t, e->r);
            }
        }
    } while (e->len > 0);
    return 1;
}
