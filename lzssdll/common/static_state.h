/* Working state of the coder: fixed static tables, one set per process,
 * shared by Encode and Decode. Internal to the library. */
#ifndef LZSS_STATIC_STATE_H
#define LZSS_STATIC_STATE_H

#include <stdint.h>

struct match_trees;

#define RING_SIZE 4096
#define RING_MASK (RING_SIZE - 1)
#define MAX_MATCH 18
#define MIN_MATCH 3
#define NIL_NODE RING_SIZE
#define START_POS (RING_SIZE - MAX_MATCH)
#define FILL_BYTE 0x20
#define PROGRESS_STEP 1024
#define ROOT_BASE (RING_SIZE + 1)

/* The ring, followed by a copy of positions 0 .. MAX_MATCH-2 so that the
 * string at any position can be read without wrapping. */
extern uint8_t text_buf[RING_SIZE + MAX_MATCH - 1];
/* Stores byte at ring position pos of a ring laid out as text_buf is, and in
 * the copy behind the ring's end when pos has one. */
static inline void PutRingByte(uint8_t *ring, int32_t pos, uint8_t byte)
{
    ring[pos] = byte;
    if (pos < MAX_MATCH - 1)
        ring[pos + RING_SIZE] = byte;
}
/* The encoder's trees over text_buf (match_trees.h); the root of the tree
 * of byte b is node ROOT_BASE + b. */
extern struct match_trees coder_trees;
extern uint32_t textsize;
extern uint32_t printcount;
extern int32_t proc_queue;
extern uint32_t dst_check;

/* The coders behind the exported Encode and Decode, which let one call
 * run at a time. */
void EncodeBuffer(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);
uint32_t DecodeBuffer(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len);

/* Runs the registered progress callback, if any. */
void NotifyProgress(void);

#endif
