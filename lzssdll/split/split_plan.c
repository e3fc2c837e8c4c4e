#include "split/split_plan.h"

#include "common/settings.h"
#include "common/static_state.h"
#include "split/thread_count.h"

/* A tree started empty 1 MiB early has equalled the true one at most
 * segment starts measured on text and binaries; one started 512 KiB early
 * at most of them, one started 256 KiB early at fewer, and at a checkpoint
 * further on at the rest, on some libraries only some 2 MiB on. The worker
 * before codes on into the segment until it has proven the trees there,
 * up to the segment's end (the overrun), so that stretch is coded in
 * parallel too: when the stitching thread had to code the rest of a 512 KiB
 * overrun's stretch alone, that serial part took a third of the time on 15
 * threads. Warm-up and overrun cost about as much as coding their bytes:
 * where segments take several rounds, the threads' throughput counts, and
 * 256 KiB of warm-up made the least of both on corpus and system files (at
 * 512 KiB half again as much, at 192 KiB more was left to the stitching
 * thread). In one round, the slowest segment sets the time, so the longer
 * warm-up, which lets fewer wait for a long overrun, wins. A segment
 * shorter than MIN_SEGMENT gains no time, and an input that holds fewer
 * than MIN_SPLIT_SEGMENTS of them gains nothing from threads. Each thread
 * takes an equal share in one round, up to segments of 8 MiB; larger
 * inputs take as many rounds as that needs (longer segments hold more
 * memory and leave a longer tail to the stitching thread; on 15 threads,
 * 64 MiB in one round of 4.3 MiB segments took 0.89 of the time of two
 * rounds, and shorter segments took longer still). */
#define ONE_ROUND_WARM_UP (512u << 10)
#define ROUNDS_WARM_UP (256u << 10)
#define MIN_SEGMENT (512u << 10)
#define MIN_SPLIT_SEGMENTS 4
#define MAX_SEGMENT (8u << 20)
#define OVERRUN MAX_SEGMENT
#define CHECKPOINT_STEP (32u << 10)

/* The smallest input coded on several cores: every input from here on
 * holds at least two segments for any two threads or more, so this alone
 * decides. The documents that give this size to users are checked
 * against it (tests/lzssdll/check_split_threshold.cmake). */
#define SPLIT_THRESHOLD (MIN_SPLIT_SEGMENTS * MIN_SEGMENT)
_Static_assert(SPLIT_THRESHOLD / MIN_SEGMENT >= 2, "a split input holds two segments");

/* Warm-up and overrun follow from the plan unless the override gives them. */
#define PLANNED_WARM_UP UINT32_MAX
#define PLANNED_OVERRUN UINT32_MAX

/* Segments long enough that no code can reach past the next one. */
#define SHORTEST_SEGMENT (2 * MAX_MATCH)

struct split_settings {
    uint32_t min_input, segment, warm_up, checkpoint_step, overrun;
};

/* LZSS_SPLIT (settings.h) replaces the sizes above, so that tests can run
 * the split, its mismatches and its fall-backs on small inputs: the
 * smallest input split, the segment, the warm-up and the checkpoint step,
 * and the overrun, all in bytes. segment 0 keeps the size chosen per
 * input; without an overrun given it is twice the warm-up. A warm-up or
 * overrun of UINT32_MAX is the planned one. */
static void read_settings_override(struct split_settings *s)
{
    uint32_t f[SPLIT_SETTING_FIELDS];
    int fields = SplitSetting(f);
    if (fields == 0)
        return;
    if (fields == 5)
        s->overrun = f[4];
    s->min_input = f[0] < SHORTEST_SPLIT_INPUT ? SHORTEST_SPLIT_INPUT : f[0];
    s->segment = f[1] == 0 ? 0 : f[1] < SHORTEST_SEGMENT ? SHORTEST_SEGMENT : f[1];
    s->warm_up = f[2];
    s->checkpoint_step = f[3] == 0 ? 1 : f[3];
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
    struct split_settings s = { SPLIT_THRESHOLD, 0, PLANNED_WARM_UP, CHECKPOINT_STEP,
                                PLANNED_OVERRUN };
    read_settings_override(&s);
    if (src_len < s.min_input)
        return 0;
    uint32_t threads = EncodeThreadCount();
    if (threads < 2)
        return 0;
    plan->src_len = src_len;
    plan->segment_count = s.segment != 0 ? src_len / s.segment : segment_count_for(src_len, threads);
    plan->threads = threads < plan->segment_count ? threads : plan->segment_count;
    plan->warm_up = s.warm_up != PLANNED_WARM_UP ? s.warm_up
                    : plan->segment_count <= threads ? ONE_ROUND_WARM_UP
                                                     : ROUNDS_WARM_UP;
    uint64_t overrun = s.overrun != PLANNED_OVERRUN  ? s.overrun
                       : s.warm_up != PLANNED_WARM_UP ? (uint64_t)s.warm_up * 2
                                                      : OVERRUN;
    plan->overrun = overrun < src_len ? (uint32_t)overrun : src_len;
    plan->checkpoint_step = s.checkpoint_step;
    return plan->segment_count >= 2;
}

/* Checkpoints lie one step apart for the first LINEAR_CHECKPOINTS steps
 * (1 MiB), where a worker's trees mostly become the true ones, so that the
 * proof comes soon after they do; further on at doubling distances. */
#define LINEAR_CHECKPOINTS 32
#define MOST_CHECKPOINTS (LINEAR_CHECKPOINTS + 33)

static uint64_t checkpoint_offset(const struct split_plan *plan, uint32_t j)
{
    if (j <= LINEAR_CHECKPOINTS)
        return (uint64_t)plan->checkpoint_step * j;
    return (uint64_t)plan->checkpoint_step * LINEAR_CHECKPOINTS << (j - LINEAR_CHECKPOINTS);
}

uint32_t CheckpointOffset(const struct split_plan *plan, uint32_t j)
{
    return (uint32_t)checkpoint_offset(plan, j);
}

uint32_t CheckpointCount(const struct split_plan *plan, uint32_t segment_length)
{
    uint32_t j = 1;
    while (j < MOST_CHECKPOINTS && checkpoint_offset(plan, j) < segment_length)
        j++;
    return j;
}
