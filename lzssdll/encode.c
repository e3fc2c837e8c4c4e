/* The encoder: LZSS over the ring, matches found through the trees. */
#include "LZSS.h"
#include "coder_state.h"
#include "match_trees.h"
#include "stream_writer.h"

#include <string.h>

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
static inline void take_byte(struct match_trees *t, uint8_t c, int32_t *s, int32_t *r,
                             int want_match)
{
    DeleteNode(t, *s);
    text_buf[*s] = c;
    if (*s < MAX_MATCH - 1)
        text_buf[*s + RING_SIZE] = c;
    *s = (*s + 1) & RING_MASK;
    *r = (*r + 1) & RING_MASK;
    if (want_match)
        InsertNode(t, *r);
    else
        InsertNodeNoMatch(t, *r);
}

LZSS_API void LZSS_CALL Encode(uint8_t *dst, uint32_t *dst_len,
                               const uint8_t *src, uint32_t src_len)
{
    struct match_trees *t = &coder_trees;
    struct stream_writer w;
    uint32_t in = 0;
    int32_t s = 0, r = START_POS, len = 0;

    InitTree(t);
    printcount = 0;
    StartStream(&w, dst, src_len);
    memset(text_buf, FILL_BYTE, START_POS);

    while (len < MAX_MATCH && in < src_len)
        text_buf[r + len++] = src[in++];
    textsize = (uint32_t)len;
    if (len == 0)
        return;

    for (int32_t k = 1; k <= MAX_MATCH; k++)
        InsertNodeNoMatch(t, r - k);
    InsertNode(t, r);

    do {
        if (t->match_length > len)
            t->match_length = len;
        if (!append_item(&w, t, r)) {
            *dst_len = 0;
            return;
        }

        /* Only the last insert of an item finds the next item's match. */
        int32_t last = t->match_length, taken = 0;
        uint32_t left = src_len - in;
        int32_t with_input = (uint32_t)last < left ? last : (int32_t)left;
        for (; taken < with_input - 1; taken++)
            take_byte(t, src[in++], &s, &r, 0);
        if (taken < with_input) {
            take_byte(t, src[in++], &s, &r, taken + 1 == last);
            taken++;
        }
        textsize += (uint32_t)taken;
        if (textsize > printcount) {
            proc_queue = (int32_t)in;
            NotifyProgress();
            printcount += PROGRESS_STEP;
        }
        for (; taken < last; taken++) {
            DeleteNode(t, s);
            s = (s + 1) & RING_MASK;
            r = (r + 1) & RING_MASK;
            if (--len != 0) {
                if (taken + 1 < last)
                    InsertNodeNoMatch(t, r);
                else
                    InsertNode(t, r);
            }
        }
    } while (len > 0);

    if (!FinishStream(&w)) {
        *dst_len = 0;
        return;
    }
    proc_queue = (int32_t)in;
    NotifyProgress();
    *dst_len = w.count;
}
