/*
 * Packs bytes against a 4096-byte ring window and unpacks them again. Encode() finds matches
 * through binary search trees over window positions, which InsertNode() and DeleteNode() keep in
 * step with the sliding window. The stream is a four-byte little-endian length, then groups of one
 * flag byte and up to eight items, each a literal byte or a two-byte match. Both directions use
 * the same text_buf and proc_queue, so one object runs one call at a time.
 */
#include "plain_lzss.h"

#include <cstring>

PlainLzss::PlainLzss()
{
    std::memset(text_buf, 0, sizeof text_buf);
    std::memset(lson, 0, sizeof lson);
    std::memset(rson, 0, sizeof rson);
    std::memset(dad, 0, sizeof dad);
    match_position = match_length = 0;
    textsize = printcount = 0;
    proc_queue = 0;
    dst_check = 0;
}

void PlainLzss::Notify()
{
    if (on_progress)
        on_progress();
}

// The entries of rson above N are the roots, one tree per first byte. A dad of NIL marks a
// position that is in no tree, which DeleteNode() relies on.
void PlainLzss::InitTree()
{
    for (int i = N + 1; i <= N + 256; i++)
        rson[i] = NIL;
    for (int i = 0; i < N; i++)
        dad[i] = NIL;
}

// Adds the F bytes at r to the tree of their first byte and, on the way down, leaves the longest
// match met in match_position and match_length.
void PlainLzss::InsertNode(int r)
{
    const uint8_t *key = &text_buf[r];
    // A string starting with 'A' (65) hangs from root 4096 + 1 + 65 = 4162.
    int p = N + 1 + key[0];
    bool right = true;
    lson[r] = rson[r] = NIL;
    match_length = 0;
    for (;;) {
        int child = right ? rson[p] : lson[p];
        if (child == NIL) {
            if (right)
                rson[p] = r;
            else
                lson[p] = r;
            dad[r] = p;
            return;
        }
        p = child;
        int i = 1;
        while (i < F && key[i] == text_buf[p + i])
            i++;
        if (i < F)
            right = key[i] > text_buf[p + i];
        if (i > match_length) {
            match_position = p;
            match_length = i;
        }
        if (match_length == F)
            break;
    }
    // All F bytes are equal, so r takes over p's place in the tree. The newer position stays in
    // the window longer, and no two nodes hold the same string.
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    // A missing child is NIL, which is N, so this may write dad[N]; the arrays have a slot for it.
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p)
        rson[dad[p]] = r;
    else
        lson[dad[p]] = r;
    dad[p] = NIL;
}

void PlainLzss::DeleteNode(int p)
{
    if (dad[p] == NIL)
        return;
    int q;
    if (rson[p] == NIL) {
        q = lson[p];
    } else if (lson[p] == NIL) {
        q = rson[p];
    } else {
        // With two children, the largest node of the left subtree takes p's place, which keeps the
        // order of the tree.
        q = lson[p];
        if (rson[q] != NIL) {
            while (rson[q] != NIL)
                q = rson[q];
            rson[dad[q]] = lson[q];
            dad[lson[q]] = dad[q];
            lson[q] = lson[p];
            dad[lson[p]] = q;
        }
        rson[q] = rson[p];
        dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p)
        rson[dad[p]] = q;
    else
        lson[dad[p]] = q;
    dad[p] = NIL;
}

// Gives up with *dst_len 0 once the output is longer than the input. Empty input writes just the
// length prefix and leaves *dst_len as the caller set it.
void PlainLzss::Encode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    uint8_t code_buf[17];
    int code_buf_ptr = 1;
    uint8_t mask = 1;
    uint32_t out = 0, in = 0;
    int s = 0, r = N - F, len;

    InitTree();
    code_buf[0] = 0;
    printcount = 0;
    for (int k = 0; k < 4; k++)
        dst[out++] = static_cast<uint8_t>(src_len >> (8 * k));
    for (int i = 0; i < N - F; i++)
        text_buf[i] = ' ';
    for (len = 0; len < F && in < src_len; len++)
        text_buf[r + len] = src[in++];
    textsize = len;
    if (len == 0)
        return;
    // The blanks before the data are inserted too, so leading spaces can already match. Position r
    // goes last because its match is the one used first.
    for (int i = 1; i <= F; i++)
        InsertNode(r - i);
    InsertNode(r);

    auto put_group = [&]() {
        for (int i = 0; i < code_buf_ptr; i++) {
            dst[out++] = code_buf[i];
            if (out > src_len)
                return false;
        }
        return true;
    };

    do {
        // A match can run past the end of the input into old window bytes, so it is cut to what is
        // left.
        if (match_length > len)
            match_length = len;
        // A match takes two bytes, so lengths of 1 and 2 go out as a literal, marked by a set flag
        // bit.
        if (match_length <= THRESHOLD) {
            match_length = 1;
            code_buf[0] |= mask;
            code_buf[code_buf_ptr++] = text_buf[r];
        } else {
            code_buf[code_buf_ptr++] = static_cast<uint8_t>(match_position);
            // Twelve bits of position and four of length: position 0x123 with length 5 gives 0x23,
            // 0x12. Lengths 3 to 18 are stored as 0 to 15.
            code_buf[code_buf_ptr++] =
                static_cast<uint8_t>(((match_position >> 4) & 0xF0) | (match_length - (THRESHOLD + 1)));
        }
        mask = static_cast<uint8_t>(mask << 1);
        if (mask == 0) {
            if (!put_group()) {
                *dst_len = 0;
                return;
            }
            code_buf[0] = 0;
            code_buf_ptr = 1;
            mask = 1;
        }
        int last_match_length = match_length;
        int i;
        for (i = 0; i < last_match_length && in < src_len; i++) {
            DeleteNode(s);
            uint8_t c = src[in++];
            text_buf[s] = c;
            // The first F - 1 bytes are repeated behind the ring, so InsertNode() can compare F
            // bytes from any position without wrapping.
            if (s < F - 1)
                text_buf[s + N] = c;
            s = (s + 1) % N;
            r = (r + 1) % N;
            InsertNode(r);
        }
        textsize += i;
        if (textsize > printcount) {
            proc_queue = static_cast<int32_t>(in);
            Notify();
            printcount += 1024;
        }
        // The input has run out: the window still slides over the rest of the match, while the
        // lookahead shrinks to 0.
        while (i++ < last_match_length) {
            DeleteNode(s);
            s = (s + 1) % N;
            r = (r + 1) % N;
            if (--len)
                InsertNode(r);
        }
    } while (len > 0);

    if (code_buf_ptr > 1 && !put_group()) {
        *dst_len = 0;
        return;
    }
    proc_queue = static_cast<int32_t>(in);
    Notify();
    *dst_len = out;
}

uint32_t PlainLzss::Decode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    for (int i = 0; i < N - F; i++)
        text_buf[i] = ' ';
    int r = N - F;
    unsigned flags = 0;
    dst_check = 0;
    if (src_len < 4) {
        proc_queue = static_cast<int32_t>(src_len);
        Notify();
        *dst_len = 0;
        return 0;
    }
    uint32_t declared = src[0] | src[1] << 8 | src[2] << 16 | static_cast<uint32_t>(src[3]) << 24;
    uint32_t in = 4;

    auto output = [&](uint8_t c) {
        // Refuses a byte beyond the declared length, which makes Decode() return 0. A stream that
        // ends early instead returns the bytes decoded so far.
        if (dst_check == declared)
            return false;
        dst[dst_check++] = c;
        text_buf[r] = c;
        r = (r + 1) % N;
        return true;
    };

    for (;;) {
        flags >>= 1;
        // The 0xFF00 put above the flag byte counts its uses: after eight shifts bit 8 is clear
        // and the next flag byte is read.
        if ((flags & 256) == 0) {
            if (in == src_len)
                break;
            flags = src[in++] | 0xFF00;
        }
        if (flags & 1) {
            if (in == src_len)
                break;
            if (!output(src[in++])) {
                *dst_len = 0;
                return 0;
            }
        } else {
            if (in == src_len)
                break;
            int a = src[in++];
            if (in == src_len)
                break;
            int b = src[in++];
            int pos = a | ((b & 0xF0) << 4);
            int count = (b & 0x0F) + THRESHOLD + 1;
            for (int k = 0; k < count; k++) {
                // Read one byte at a time because a match may overlap its own output: position r -
                // 1 with count 5 repeats the last byte five times.
                if (!output(text_buf[(pos + k) % N])) {
                    *dst_len = 0;
                    return 0;
                }
            }
        }
        proc_queue = static_cast<int32_t>(in);
    }
    proc_queue = static_cast<int32_t>(src_len);
    Notify();
    *dst_len = dst_check;
    return dst_check;
}
