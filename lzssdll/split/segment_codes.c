#include "split/segment_codes.h"

#include <stdlib.h>

int AllocateCodes(struct segment_codes *c, uint32_t max_length)
{
    /* One byte per literal, two per match of three bytes or more; the last
     * code may reach past the segment's end, and a reader may look at the
     * byte after a literal before it knows it is one. */
    c->items = calloc((size_t)max_length + 3, 1);
    c->literal_bits = malloc((size_t)max_length / 8 + 1);
    c->chunk_at = malloc(((size_t)max_length / 8 + 1) * sizeof *c->chunk_at);
    ResetCodes(c);
    if (c->items != NULL && c->literal_bits != NULL && c->chunk_at != NULL)
        return 1;
    FreeCodes(c);
    return 0;
}

void FreeCodes(struct segment_codes *c)
{
    free(c->items);
    free(c->literal_bits);
    free(c->chunk_at);
    c->items = NULL;
    c->literal_bits = NULL;
    c->chunk_at = NULL;
}
