/* The in-order half of a multi-core Encode, run by the thread that called
 * it: it holds the true trees, writes the stream and reports progress, and
 * takes a worker's codes only where they are proven to be the ones the
 * one-core coder would choose. Internal to the library. */
#ifndef LZSS_STITCHER_H
#define LZSS_STITCHER_H

#include "split/encode_job.h"
#include "split/parallel_context.h"
#include "encode/stream_writer.h"

#include <stdint.h>

/* What the stitcher knows of one segment. */
struct segment_verdict {
    /* Its worker's trees equal the true ones once the string at proven_at
     * has entered them. The match that insert found came from trees that
     * were not compared, so only the worker's codes that start after
     * proven_at are proven to be the true ones. */
    int proven;
    uint32_t proven_at;
    uint32_t next_checkpoint;
};

struct stitcher {
    struct encode_job *job;
    const uint8_t *src;
    uint32_t src_len;
    struct stream_writer out;
    struct coder_context truth;   /* the true trees and ring, at or before code_at */
    uint32_t code_at;             /* where the next code starts */
    uint32_t printcount;          /* the next progress threshold */
    struct segment_verdict *verdicts;
    uint32_t truth_segment;       /* the segment truth.at lies in */
    uint32_t code_segment;        /* the segment code_at lies in ... */
    struct code_cursor cursor;    /* ... and the first of its worker's codes not before it */
    uint32_t unproven_in_a_row;
    int speculating;              /* 0 once workers are no longer used */
};

/* Writes the whole stream through s->out. Returns 0 as soon as it would be
 * longer than the input; code_at is then the offset of the item that did
 * not fit. */
int StitchStream(struct stitcher *s);

#endif
