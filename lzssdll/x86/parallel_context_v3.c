/* The coder context's steps compiled a second time, over the trees built
 * for x86-64-v3 in encode_v3.c, under names of their own: the multi-core
 * encoder's workers and stitching thread step their trees with the same
 * copy as the one-core loop. Compiled with -march=x86-64-v3 and chosen
 * while the library runs, for the reasons encode_v3.c gives; the same
 * source, so the same trees come out. */
#include "x86/tree_names_v3.h"
#define StoreTakenBytes StoreTakenBytes_v3
#define StartContext StartContext_v3
#define AdvanceContext AdvanceContext_v3
#define CopyContext CopyContext_v3
#include "split/parallel_context.c"

const struct context_steps ContextStepsV3 = { StartContext, AdvanceContext };
