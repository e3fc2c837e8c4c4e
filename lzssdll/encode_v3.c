/* The trees and the item loop compiled once more, for x86-64-v3 (LZCNT,
 * MOVBE, BMI and the rest), under names of their own; the same source, so
 * the same bytes come out. */
#include "tree_names_v3.h"
#define EncodeItems EncodeItems_v3
#include "tree.c"
#include "encode_items.c"

int CanEncodeItemsV3(void)
{
#if defined(LZSS_BUILD_V3) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v3") != 0;
#else
    return 0;
#endif
}
