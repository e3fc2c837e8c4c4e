/* Which copy of the hot code runs on this processor. The trees, the item
 * loop and the coder context's steps are built twice on x86-64: once for
 * every x86-64 and once for x86-64-v3 (x86/), and the copy is chosen here
 * while the library runs, so that one build serves every processor and the
 * newer ones code faster. Both copies come from the same source and give
 * the same bytes. Internal to the library. */
#ifndef LZSS_CPU_DISPATCH_H
#define LZSS_CPU_DISPATCH_H

#include "encode/encode_items.h"
#include "split/parallel_context.h"

typedef int (*encode_items_fn)(struct encoder *e);

/* The item loop Encode runs on one core: EncodeItems or EncodeItems_v3,
 * chosen when the library is loaded. */
encode_items_fn ChooseEncodeItems(void);

/* The steps over the trees that the multi-core encoder uses: the same
 * trees either way, found faster where x86-64-v3 is there. */
const struct context_steps *ChooseContextSteps(void);

/* 1 when this processor runs the x86-64-v3 copy: it has the instructions
 * and the library was built with that copy (x86/encode_v3.c). */
int CanEncodeItemsV3(void);

#endif
