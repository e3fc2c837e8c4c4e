/* The trees and the item loop compiled a second time, for x86-64-v3
 * processors (AVX2, BMI1/2, LZCNT, MOVBE and the rest), under names of
 * their own (tree_names_v3.h, EncodeItems_v3).
 *
 * Why twice: the library is one build for every x86-64, and the hot code
 * gains from the newer instructions only where the compiler may use them
 * throughout. So this file includes the very sources of the baseline copy
 * and is compiled with -march=x86-64-v3 (lzss_build_v3_copy in
 * library.cmake sets that, with LZSS_BUILD_V3, on the files of this
 * folder only); cpu_dispatch.c picks this copy while the library runs when
 * the processor has those instructions, and the baseline copy elsewhere.
 * It is a second translation unit rather than a second compile of tree.c
 * because a build gives one source file one set of flags. The same source
 * makes the same trees, so the same bytes come out.
 *
 * Without LZSS_BUILD_V3 (another processor, a compiler without the flag,
 * or a build of the sources for tests) this copy is compiled for the
 * baseline too and never chosen. */
#include "x86/tree_names_v3.h"
#define EncodeItems EncodeItems_v3
#include "encode/tree.c"
#include "encode/encode_items.c"

#include "encode/cpu_dispatch.h"

/* GCC 12 is the first to know the x86-64-v3 level by name. */
int CanEncodeItemsV3(void)
{
#if defined(LZSS_BUILD_V3) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v3") != 0;
#else
    return 0;
#endif
}
