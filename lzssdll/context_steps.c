/*
 * Picks the context steps by asking CanEncodeItemsV3 at every call, storing no choice.
 */
#include "coder_context.h"
#include "encode_items.h"

extern const struct context_steps ContextStepsV3;

static const struct context_steps baseline_steps = { StartContext, AdvanceContext };

const struct context_steps *ChooseContextSteps(void)
{
    return CanEncodeItemsV3() ? &ContextStepsV3 : &baseline_steps;
}
