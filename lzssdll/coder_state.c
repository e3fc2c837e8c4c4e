/*
 * Defines the coder's one process-wide state, so what a call leaves here meets the next.
 */
#include "coder_state.h"

uint8_t text_buf[RING_SIZE + MAX_MATCH - 1];
int32_t lson[RING_SIZE + 1];
int32_t rson[RING_SIZE + 257];
int32_t dad[RING_SIZE + 1];
int32_t match_position;
int32_t match_length;
uint32_t textsize;
uint32_t printcount;
int32_t proc_queue;
uint32_t dst_check;
