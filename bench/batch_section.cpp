// tessel-cli -j N against -j 1 on a batch of 2,000 small files cut from the
// corpus, side by side: encode, then decode of what it wrote, each into new
// files and over the files of the run before. The files the parallel runs
// write are compared with those of -j 1. Replacing a file costs the file
// system more (ext4 starts writing the new file out at the rename), and
// files of one folder are created and renamed one at a time whatever the
// jobs, so that these bound what -j can gain on small files. Decode, which
// runs small records one at a time, is measured on 1 MiB files as well.
#include "bench_context.h"
#include "child_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileCount = 2000;
constexpr size_t kLargeFileCount = 48;
constexpr size_t kLargeFileSize = 1 << 20;

// Sizes from 256 bytes to 24 KiB, most of them a few KiB, as in a source tree.
size_t SmallSize(uint32_t &state)
{
    state = state * 1103515245u + 12345u;
    size_t size = 256u << ((state >> 16) % 6);
    return size + (state >> 8) % size;
}

// count files cut one after the other from the corpus, of the sizes given.
template <class Size>
std::vector<std::string> CutFiles(const BenchContext &context, const fs::path &folder, size_t count, Size &&next_size)
{
    std::vector<uint8_t> sample = LargeSample(context, 64u << 20);
    std::vector<std::string> names;
    size_t at = 0;
    for (size_t i = 0; i < count; i++) {
        size_t size = next_size();
        if (at + size > sample.size())
            at = 0;
        std::string name = (folder / ("part" + std::to_string(i) + ".txt")).string();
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

// One job count of a measurement: its best time, and whether every run
// ended well and wrote what -j 1 wrote.
struct JobCount {
    int jobs;
    double best = 1e30;
    bool same = true;
};

// The job counts take turns within each repeat, after a round that is not
// counted, so that what the file system still has to write from one run
// weighs on all of them alike.
void MeasureJob(const BenchContext &context, const std::string &cli, const Job &job)
{
    int cores = UsableCores();
    std::vector<JobCount> counts{{1}};
    for (int jobs : {2, 4, 8, cores})
        if (jobs <= cores && std::none_of(counts.begin(), counts.end(), [&](const JobCount &c) { return c.jobs == jobs; }))
            counts.push_back({jobs});
    std::string expected;
    for (int i = 0; i <= context.repeats; i++) {
        for (JobCount &count : counts) {
            std::vector<std::string> args{cli, "-q", "-j", std::to_string(count.jobs), job.verb};
            args.insert(args.end(), job.inputs.begin(), job.inputs.end());
            if (!job.replacing)
                for (const std::string &output : job.outputs)
                    fs::remove(output);
            bool ok = true;
            double seconds = BestSeconds(1, [&] { ok = RunChild(args).ok; });
            if (i > 0)
                count.best = std::min(count.best, seconds);
            std::string written = Contents(job.outputs);
            if (expected.empty())
                expected = written;
            count.same = count.same && ok && written == expected;
        }
    }
    const char *where = job.replacing ? "replacing" : "new files";
    double alone = counts[0].best;
    for (const JobCount &count : counts) {
        std::printf("%-7s %-9s -j %-2d %8.3f s  %6.2fx  %4.2f per job  %s\n", job.verb, where, count.jobs, count.best,
                    alone / count.best, alone / count.best / count.jobs,
                    count.same ? "ok, same bytes" : "FAILED or other bytes");
    }
}

std::string PackedPath(const std::string &input)
{
    return input.substr(0, input.size() - 4) + ".LZS";
}

void MeasureLargeDecode(const BenchContext &context, const std::string &cli, const fs::path &folder)
{
    fs::create_directory(folder);
    Job decode{"decode", {}, CutFiles(context, folder, kLargeFileCount, [] { return kLargeFileSize; })};
    std::vector<std::string> args{cli, "-q", "encode"};
    args.insert(args.end(), decode.outputs.begin(), decode.outputs.end());
    if (!RunChild(args).ok) {
        std::printf("encode of the 1 MiB files FAILED\n");
        return;
    }
    for (const std::string &original : decode.outputs)
        decode.inputs.push_back(PackedPath(original));
    std::printf("decode of %zu files of 1 MiB:\n", kLargeFileCount);
    for (bool replacing : {false, true}) {
        decode.replacing = replacing;
        MeasureJob(context, cli, decode);
    }
}

}  // namespace

void RunBatchSection(const BenchContext &context)
{
    std::string cli, pattern;
    if (!PrepareCliSection(context, "batch", cli, pattern))
        return;
    fs::path folder = pattern;
    uint32_t state = 2000;
    Job encode{"encode", CutFiles(context, folder, kFileCount, [&] { return SmallSize(state); }), {}};
    uintmax_t bytes = 0;
    for (const std::string &input : encode.inputs) {
        bytes += fs::file_size(input);
        encode.outputs.push_back(PackedPath(input));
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
    MeasureLargeDecode(context, cli, folder / "large");
    fs::remove_all(folder);
}
