/* Moves a worker's codes into the stream a whole group at a time, which is
 * what the stitching thread spends most of its time on once workers do the
 * coding. Internal to the library. */
#ifndef LZSS_GROUP_COPY_H
#define LZSS_GROUP_COPY_H

#include "split/segment_codes.h"
#include "encode/stream_writer.h"

#include <stdint.h>

/* Writes the codes from the cursor on, eight to a group, while the writer
 * stands at the start of a group, the group fits within the stream's limit,
 * and the group ends before the start of a chunk of eight codes that lies
 * below `ready` (its first code published) and starts at or before input
 * offset `until`. The input offsets come from the chunks' starts, so the
 * codes are not walked one by one. Leaves the cursor after the last code
 * written; the codes around the edges are the caller's to write one by one. */
void CopyWholeGroups(struct stream_writer *w, const struct segment_codes *codes,
                     struct code_cursor *cursor, uint32_t ready, uint32_t until);

#endif
