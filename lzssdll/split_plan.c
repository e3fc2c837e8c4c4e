#include "split_plan.h"

#include "coder_state.h"
#include "thread_count.h"

#include <stdio.h>
#include <stdlib.h>

/* A tree started empty 1 MiB early has equalled the true one at every
 * segment start measured on text and binaries, one started 512 KiB early
 * at most of them and at a checkpoint a few hundred KiB on at the others;
 * with the stitching thread coding that stretch alone, 512 KiB was the
 * faster of the two. The warm-up costs about as much as coding its bytes,
 * and less than 512 KiB of it gains no time: its trees are then seldom
 * the true ones. So a segment is at least as long as its warm-up, and an
 * input of 2 MiB (four segments) is the smallest that gains from threads.
 * Each thread takes an equal share in one round, up to segments of 4 MiB;
 * larger inputs take as many rounds as that needs (longer segments hold
 * more memory and leave a longer tail to the stitching thread). */
#define MIN_SPLIT_INPUT (2u << 20)
#define WARM_UP (512u << 10)
#define MIN_SEGMENT WARM_UP
#define MAX_SEGMENT (4u << 20)
#define CHECKPOINT_STEP (16u << 10)
/* A worker codes on into the next segment as far as it warms up before its
 * own: where the next worker's trees have not become the true ones by then,
 * they seldom do soon after. */

/* Segments long enough that no code can reach past the next one. */
#define SHORTEST_SEGMENT (2 * MAX_MATCH)

struct split_settings {
    uint32_t min_input, segment, warm_up, checkpoint_step;
};

/* LZSS_SPLIT="min_input,segment,warm_up,checkpoint_step" (bytes) replaces
 * the sizes above, so that tests can run the split, its mismatches and its
 * fall-backs on small inputs. segment 0 keeps the size chosen per input. */
static void read_settings_override(struct split_settings *s)
{
    const char *text = getenv("LZSS_SPLIT");
    unsigned long min_input, segment, warm_up, step;
    if (text == NULL ||
        sscanf(text, "%lu,%lu,%lu,%lu", &min_input, &segment, &warm_up, &step) != 4)
        return;
    s->min_input = min_input < SHORTEST_SPLIT_INPUT ? SHORTEST_SPLIT_INPUT : (uint32_t)min_input;
    s->segment = segment == 0 ? 0 : segment < SHORTEST_SEGMENT ? SHORTEST_SEGMENT : (uint32_t)segment;
    s->warm_up = (uint32_t)warm_up;
    s->checkpoint_step = step == 0 ? 1 : (uint32_t)step;
}

/* One segment per thread in each round, as many rounds as it takes to keep
 * segments within MAX_SEGMENT, and no more threads than segments of
 * MIN_SEGMENT fit in. */
static uint32_t segment_count_for(uint32_t src_len, uint32_t threads)
{
    uint32_t most = src_len / MIN_SEGMENT;
    if (threads > most)
        threads = most;
    if (threads < 2)
        return threads;
    uint64_t per_round = (uint64_t)threads * MAX_SEGMENT;
    uint64_t rounds = (src_len + per_round - 1) / per_round;
    return (uint32_t)(rounds * threads);
}

int PlanSplit(struct split_plan *plan, uint32_t src_len)
{
    struct split_settings s = { MIN_SPLIT_INPUT, 0, WARM_UP, CHECKPOINT_STEP };
    read_settings_override(&s);
    if (src_len < s.min_input)
        return 0;
    uint32_t threads = EncodeThreadCount();
    if (threads < 2)
        return 0;
    plan->src_len = src_len;
    plan->segment_count = s.segment != 0 ? src_len / s.segment : segment_count_for(src_len, threads);
    plan->threads = threads < plan->segment_count ? threads : plan->segment_count;
    plan->warm_up = s.warm_up;
    plan->overrun = s.warm_up < src_len ? s.warm_up : src_len;
    plan->checkpoint_step = s.checkpoint_step;
    return plan->segment_count >= 2;
}

uint32_t CheckpointOffset(const struct split_plan *plan, uint32_t j)
{
    return j == 0 ? 0 : (uint32_t)((uint64_t)plan->checkpoint_step << (j - 1));
}

uint32_t CheckpointCount(const struct split_plan *plan, uint32_t segment_length)
{
    uint32_t j = 1;
    while (j < 33 && (uint64_t)plan->checkpoint_step << (j - 1) < segment_length)
        j++;
    return j;
}
