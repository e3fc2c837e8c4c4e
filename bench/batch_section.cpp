// tessel-cli -j N against -j 1 on a batch of 2,000 small files cut from the
// corpus, side by side: encode, then decode of what it wrote, each into new
// files and over the files of the run before. The files the parallel runs
// write are compared with those of -j 1. Replacing a file costs the file
// system more (ext4 starts writing the new file out at the rename), and
// files of one folder are created and renamed one at a time whatever the
// jobs, so that these bound what -j can gain on small files.
#include "bench_context.h"
#include "child_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileCount = 2000;

// Sizes from 256 bytes to 24 KiB, most of them a few KiB, as in a source tree.
size_t SmallSize(uint32_t &state)
{
    state = state * 1103515245u + 12345u;
    size_t size = 256u << ((state >> 16) % 6);
    return size + (state >> 8) % size;
}

std::vector<std::string> CutSmallFiles(const BenchContext &context, const fs::path &folder)
{
    std::vector<uint8_t> sample = LargeSample(context, 64u << 20);
    std::vector<std::string> names;
    uint32_t state = 2000;
    size_t at = 0;
    for (size_t i = 0; i < kFileCount; i++) {
        size_t size = SmallSize(state);
        if (at + size > sample.size())
            at = 0;
        std::string name = (folder / ("small" + std::to_string(i) + ".txt")).string();
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char *>(sample.data() + at), static_cast<std::streamsize>(size));
        names.push_back(name);
        at += size;
    }
    return names;
}

std::string ReadWhole(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Contents(const std::vector<std::string> &files)
{
    std::string all;
    for (const std::string &file : files)
        all += ReadWhole(file);
    return all;
}

struct Job {
    const char *verb;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    bool replacing = false;  // the outputs of the run before stay
};

// Seconds for -j jobs, the best of repeats; false in ok when a run failed
// or wrote other bytes than -j 1 did.
double Measure(const BenchContext &context, const std::string &cli, const Job &job, int jobs,
               const std::string &expected, bool &ok)
{
    std::vector<std::string> args{cli, "-q", "-j", std::to_string(jobs), job.verb};
    args.insert(args.end(), job.inputs.begin(), job.inputs.end());
    double best = 1e30;
    for (int i = 0; i < context.repeats; i++) {
        if (!job.replacing)
            for (const std::string &output : job.outputs)
                fs::remove(output);
        double seconds = BestSeconds(1, [&] { ok = RunChild(args).ok && ok; });
        best = std::min(best, seconds);
    }
    ok = ok && (expected.empty() || Contents(job.outputs) == expected);
    return best;
}

int UsableCores()
{
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

void MeasureJob(const BenchContext &context, const std::string &cli, const Job &job)
{
    bool ok = true;
    double alone = Measure(context, cli, job, 1, std::string(), ok);
    std::string expected = Contents(job.outputs);
    int cores = UsableCores();
    std::vector<int> counts{2, 4, 8};
    if (std::find(counts.begin(), counts.end(), cores) == counts.end())
        counts.push_back(cores);
    const char *where = job.replacing ? "replacing" : "new files";
    std::printf("%-7s %-9s -j 1  %8.3f s\n", job.verb, where, alone);
    for (int jobs : counts) {
        if (jobs > cores)
            continue;
        bool same = true;
        double parallel = Measure(context, cli, job, jobs, expected, same);
        std::printf("%-7s %-9s -j %-2d %8.3f s  %6.2fx  %4.2f per job  %s\n", job.verb, where, jobs, parallel,
                    alone / parallel,
                    alone / parallel / jobs, same ? "same bytes" : "DIFFERENT or FAILED");
    }
    if (!ok)
        std::printf("%-7s -j 1 FAILED\n", job.verb);
}

}  // namespace

void RunBatchSection(const BenchContext &context)
{
    std::string cli, pattern;
    if (!PrepareCliSection(context, "batch", cli, pattern))
        return;
    fs::path folder = pattern;
    Job encode{"encode", CutSmallFiles(context, folder), {}};
    uintmax_t bytes = 0;
    for (const std::string &input : encode.inputs) {
        bytes += fs::file_size(input);
        encode.outputs.push_back(input.substr(0, input.size() - 4) + ".LZS");
    }
    Job decode{"decode", encode.outputs, encode.inputs};
    std::printf("\n== batch: tessel-cli -j N against -j 1, %zu files of %.1f MiB in all, %d usable cores, "
                "best of %d ==\n",
                kFileCount, static_cast<double>(bytes) / (1 << 20), UsableCores(), context.repeats);
    // Decode takes the packed files that the encode runs leave; the originals
    // it writes anew are those files again.
    std::vector<std::string> originals;
    for (const std::string &input : encode.inputs) {
        std::ifstream in(input, std::ios::binary);
        originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (bool replacing : {false, true}) {
        encode.replacing = replacing;
        MeasureJob(context, cli, encode);
    }
    for (bool replacing : {false, true}) {
        decode.replacing = replacing;
        MeasureJob(context, cli, decode);
    }
    for (size_t i = 0; i < originals.size(); i++)
        if (ReadWhole(encode.inputs[i]) != originals[i]) {
            std::printf("decode did not restore %s\n", encode.inputs[i].c_str());
            break;
        }
    fs::remove_all(folder);
}
