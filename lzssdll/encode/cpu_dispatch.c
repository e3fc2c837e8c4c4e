/*
 * Asks CanEncodeItemsV3 which copy to use: once, in a constructor, for the item loop, so
 * ChooseEncodeItems just returns a pointer, but on each call for the context steps.
 */
#include "encode/cpu_dispatch.h"

extern const struct context_steps ContextStepsV3;

static const struct context_steps baseline_steps = { StartContext, AdvanceContext };

static encode_items_fn encode_items = EncodeItems;

__attribute__((constructor)) static void choose_encode_items(void)
{
    if (CanEncodeItemsV3())
        encode_items = EncodeItems_v3;
}

encode_items_fn ChooseEncodeItems(void)
{
    return encode_items;
}

const struct context_steps *ChooseContextSteps(void)
{
    return CanEncodeItemsV3() ? &ContextStepsV3 : &baseline_steps;
}
