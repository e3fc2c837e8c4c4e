/* The coder context's steps compiled once more, over the trees built for
 * x86-64-v3 in encode_v3.c, under names of their own; the same source, so
 * the same trees come out. */
#include "tree_names_v3.h"
#define StoreTakenBytes StoreTakenBytes_v3
#define StartContext StartContext_v3
#define AdvanceContext AdvanceContext_v3
#define CopyContext CopyContext_v3
#define ChooseContextSteps ChooseContextSteps_v3
#include "coder_context.c"

const struct context_steps ContextStepsV3 = { StartContext, AdvanceContext };
