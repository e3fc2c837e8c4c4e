#include "common/static_state.h"
#include "encode/match_trees.h"

uint8_t text_buf[RING_SIZE + MAX_MATCH - 1];
struct match_trees coder_trees = { .ring = text_buf };
uint32_t textsize;
uint32_t printcount;
int32_t proc_queue;
uint32_t dst_check;
