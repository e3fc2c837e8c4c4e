/* The split works because the trees at an input offset depend on the data
 * alone: workers code segments from trees they started early, and the
 * calling thread, which carries the true trees along, uses their codes only
 * from a code boundary that both share and only after a point where their
 * trees equal the true ones node for node: the true trees it holds, or
 * those of the worker before, which codes on into the next segment and
 * compares there once its own trees are proven. Everywhere else the calling
 * thread codes on its own, so the result is the one-core coder's in every
 * case. */
#include "split/encode_parallel.h"

#include "LZSS.h"
#include "split/encode_job.h"
#include "split/split_plan.h"
#include "split/stitcher.h"

#include <stdlib.h>
#include <string.h>

static int stitch_job(struct encode_job *job, uint8_t *dst, uint32_t *dst_len)
{
    const uint32_t src_len = job->plan.src_len;
    struct stitcher *s = calloc(1, sizeof *s);
    struct segment_verdict *verdicts = calloc(job->plan.segment_count, sizeof *verdicts);
    if (s == NULL || verdicts == NULL) {
        free(s);
        free(verdicts);
        return 0;
    }
    s->job = job;
    s->src = job->src;
    s->src_len = src_len;
    s->verdicts = verdicts;
    s->speculating = 1;
    StartStream(&s->out, dst, src_len);
    memset(text_buf, FILL_BYTE, START_POS);
    job->steps->start(&s->truth, job->src, src_len, 0);

    int fits = StitchStream(s) && FinishStream(&s->out);
    StopWorkers(job);
    StoreTakenBytes(text_buf, job->src, TakenAt(s->code_at, src_len));
    if (fits) {
        proc_queue = (int32_t)src_len;
        NotifyProgress();
    }
    *dst_len = fits ? s->out.count : 0;
    free(verdicts);
    free(s);
    return 1;
}

int EncodeInParallel(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    if (src_len < SHORTEST_SPLIT_INPUT)
        return 0;
    struct split_plan plan;
    if (!PlanSplit(&plan, src_len))
        return 0;
    struct encode_job *job = CreateJob(src, &plan);
    if (job == NULL)
        return 0;
    int done = 0;
    if (StartWorkers(job) > 0) {
        done = stitch_job(job, dst, dst_len);
        if (!done)
            StopWorkers(job);
    }
    FreeJob(job);
    return done;
}
