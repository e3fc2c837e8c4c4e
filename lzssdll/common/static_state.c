#include "common/static_state.h"
#include "encode/match_trees.h"

uint8_t text_buf[RING_SIZE + MAX_MATCH - 1];
/* Left without an initialiser so that its 60 KB stay in .bss: an initialised
 * member would put the whole struct, zeros and all, into the file's .data.
 * The ring pointer is set when the library is loaded instead. */
struct match_trees coder_trees;
uint32_t textsize;
uint32_t printcount;
int32_t proc_queue;
uint32_t dst_check;

__attribute__((constructor)) static void point_trees_at_ring(void)
{
    coder_trees.ring = text_buf;
}
