/* The encoder: LZSS over the ring, matches found through the trees. */
#include "LZSS.h"
#include "encode/cpu_dispatch.h"
#include "encode/encode_items.h"
#include "split/encode_parallel.h"
#include "common/static_state.h"

#include <string.h>

void EncodeBuffer(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    struct encoder e = { &coder_trees, { 0 }, src, src_len, 0, 0, START_POS, 0 };
    struct match_trees *t = e.t;

    /* Nonzero means the call is complete, and the serial path below is skipped. */
    if (EncodeInParallel(dst, dst_len, src, src_len))
        return;
    InitTree(t);
    printcount = 0;
    StartStream(&e.w, dst, src_len);
    memset(text_buf, FILL_BYTE, START_POS);

    while (e.len < MAX_MATCH && e.in < src_len)
        text_buf[e.r + e.len++] = src[e.in++];
    textsize = (uint32_t)e.len;
    if (e.len == 0)
        return;

    /* The strings at r-1 to r-17 run into the lookahead, so it has to be filled before they are
       entered. */
    for (int32_t k = 1; k <= MAX_MATCH; k++)
        InsertNodeNoMatch(t, e.r - k);
    /* Entered last and with a match, because the item loop starts by coding the match found for r. */
    InsertNode(t, e.r);

    /* On failure the length becomes 0, although dst already holds part of a stream. */
    if (!ChooseEncodeItems()(&e) || !FinishStream(&e.w)) {
        *dst_len = 0;
        return;
    }
    proc_queue = (int32_t)e.in;
    NotifyProgress();
    *dst_len = e.w.count;
}
