// A plain LZSS coder written straight from the algorithm's steps, byte by
// byte and without speed tricks: the reference the library is checked
// against. One object holds one set of coder state, as one loaded library.
#pragma once

#include <cstdint>
#include <functional>

class PlainLzss {
public:
    PlainLzss();

    void Encode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);
    uint32_t Decode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);
    int32_t ProgressCount() const { return proc_queue; }

    // Called at every notification; may read ProgressCount().
    std::function<void()> on_progress;

private:
    static constexpr int N = 4096, F = 18, THRESHOLD = 2, NIL = N;

    void InitTree();
    void InsertNode(int r);
    void DeleteNode(int p);
    void Notify();

    uint8_t text_buf[N + F - 1];
    int lson[N + 1], rson[N + 257], dad[N + 1];
    int match_position, match_length;
    uint32_t textsize, printcount;
    int32_t proc_queue;
    uint32_t dst_check;
};
