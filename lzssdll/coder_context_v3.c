/* The coder context's steps compiled once more, over the trees built for
 * x86-64-v3 in encode_v3.c, under names of their own; the same source, so
 * the same trees come out. */
#define InitTree InitTree_v3
#define InsertNode InsertNode_v3
#define InsertNodeNoMatch InsertNodeNoMatch_v3
#define DeleteNode DeleteNode_v3
#define CompareTrees CompareTrees_v3
#define CopyTrees CopyTrees_v3
#define StoreTakenBytes StoreTakenBytes_v3
#define StartContext StartContext_v3
#define AdvanceContext AdvanceContext_v3
#define CopyContext CopyContext_v3
#define ChooseContextSteps ChooseContextSteps_v3
#include "coder_context.c"

const struct context_steps ContextStepsV3 = { StartContext, AdvanceContext };
