// LZSS.DLL's Encode of inputs from 2 MiB to 1 GiB with 1, 2, 4, 8 and all
// usable threads (set through LZSS_THREADS) side by side, with the speed-up
// over one thread and the CPU time it costs. The input interleaves the
// corpus with the system's own programs and libraries, so that text and
// binaries alternate as on a disk; the smaller inputs are its first bytes,
// 1 GiB is it over and over.
#include "bench_context.h"
#include "system_set.h"

#include "LZSS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr size_t kInputSize = size_t{64} << 20;
constexpr size_t kSizes[] = {size_t{2} << 20, size_t{4} << 20, size_t{16} << 20, size_t{64} << 20,
                             size_t{1} << 30};
// An input this large takes a minute on one thread: it is run once.
constexpr size_t kRunOnceFrom = size_t{1} << 30;

// The system's programs and libraries, up to `budget` bytes.
std::vector<BenchFile> SystemFiles(size_t budget)
{
    std::vector<BenchFile> files;
    for (const fs::path &path : SystemFilePaths()) {
        if (budget == 0)
            break;
        std::ifstream in(path, std::ios::binary);
        BenchFile file{path.string(), {std::istreambuf_iterator<char>(in), {}}};
        if (file.bytes.size() > budget)
            file.bytes.resize(budget);
        budget -= file.bytes.size();
        files.push_back(std::move(file));
    }
    return files;
}

// Corpus files and system files by turns, about half of each.
std::vector<uint8_t> MixedSample(const BenchContext &context)
{
    std::vector<uint8_t> text = LargeSample(context, kInputSize / 2);
    std::vector<BenchFile> system = SystemFiles(kInputSize - text.size());
    std::vector<uint8_t> out;
    out.reserve(kInputSize);
    size_t text_at = 0;
    const size_t text_piece = 256 << 10;
    for (const BenchFile &file : system) {
        size_t take = std::min(text_piece, text.size() - text_at);
        out.insert(out.end(), text.begin() + long(text_at), text.begin() + long(text_at + take));
        text_at += take;
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    out.insert(out.end(), text.begin() + long(text_at), text.end());
    // Too few system files: the corpus fills up the rest.
    std::vector<uint8_t> more = LargeSample(context, kInputSize);
    out.insert(out.end(), more.begin(), more.begin() + long(kInputSize - std::min(kInputSize, out.size())));
    out.resize(kInputSize);
    return out;
}

double CpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// 1, 2, 4, 8 and all usable threads, each once.
std::vector<int> ThreadCounts(int cores)
{
    std::vector<int> counts = {1, 2, 4, 8, cores};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// The first `size` bytes of the sample repeated without end.
std::vector<uint8_t> InputOfSize(const std::vector<uint8_t> &sample, size_t size)
{
    std::vector<uint8_t> input;
    input.reserve(size);
    while (input.size() < size) {
        size_t take = std::min(sample.size(), size - input.size());
        input.insert(input.end(), sample.begin(), sample.begin() + long(take));
    }
    return input;
}

std::string SizeName(size_t size)
{
    return size >= size_t{1} << 30 ? std::to_string(size >> 30) + " GiB"
                                   : std::to_string(size >> 20) + " MiB";
}

struct ThreadRun {
    double seconds = 1e30;  // the best run
    double cpu_seconds = 0; // CPU time of that run
    bool identical = true;
};

// Encode of src with each thread count, the counts taking turns so that a
// change of load on the machine falls on all of them alike.
std::vector<ThreadRun> RunThreadCounts(const std::vector<uint8_t> &src, const std::vector<int> &counts,
                                       int rounds)
{
    const uint32_t n = static_cast<uint32_t>(src.size());
    std::vector<uint8_t> dst(n + 4), first;
    std::vector<ThreadRun> runs(counts.size());
    for (int round = 0; round < rounds; round++) {
        for (size_t i = 0; i < counts.size(); i++) {
            setenv("LZSS_THREADS", std::to_string(counts[i]).c_str(), 1);
            uint32_t len = 0;
            double cpu_start = CpuSeconds();
            double seconds = BestSeconds(1, [&] { Encode(dst.data(), &len, src.data(), n); });
            double cpu_seconds = CpuSeconds() - cpu_start;
            std::vector<uint8_t> stream(dst.begin(), dst.begin() + len);
            if (round == 0 && i == 0)
                first = stream;
            runs[i].identical = runs[i].identical && stream == first;
            if (seconds < runs[i].seconds) {
                runs[i].seconds = seconds;
                runs[i].cpu_seconds = cpu_seconds;
            }
        }
    }
    return runs;
}

}  // namespace

void RunThreadsSection(const BenchContext &context)
{
    const std::vector<uint8_t> sample = MixedSample(context);
    const int cores = UsableCores();
    const std::vector<int> counts = ThreadCounts(cores);
    std::printf("\n== threads: Encode of corpus and system files, %d usable cores, best of %d "
                "(%s: one run) ==\n",
                cores, context.repeats, SizeName(kRunOnceFrom).c_str());

    const char *saved = std::getenv("LZSS_THREADS");
    const std::string saved_threads = saved != nullptr ? saved : "";
    std::printf("%-8s %12s", "input", "1: MB/s");
    for (size_t i = 1; i < counts.size(); i++)
        std::printf(" %16s", (std::to_string(counts[i]) + ": x (CPU x)").c_str());
    std::printf("  stream\n");
    for (size_t size : kSizes) {
        const std::vector<uint8_t> src = InputOfSize(sample, size);
        const int rounds = size >= kRunOnceFrom ? 1 : context.repeats;
        const std::vector<ThreadRun> runs = RunThreadCounts(src, counts, rounds);
        bool identical = true;
        std::printf("%-8s %12.1f", SizeName(size).c_str(), double(size) / 1e6 / runs[0].seconds);
        for (size_t i = 1; i < counts.size(); i++) {
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.2fx (%.2f)", runs[0].seconds / runs[i].seconds,
                          runs[i].cpu_seconds / runs[i].seconds);
            std::printf(" %16s", cell);
        }
        for (const ThreadRun &run : runs)
            identical = identical && run.identical;
        std::printf("  %s\n", identical ? "identical" : "DIFFERS");
        std::fflush(stdout);
    }
    if (saved != nullptr)
        setenv("LZSS_THREADS", saved_threads.c_str(), 1);
    else
        unsetenv("LZSS_THREADS");
    std::printf("N: x (CPU x): one thread's time over N threads' time, and N threads' CPU time over\n"
                "their wall time; stream: every thread count wrote the same bytes\n");
}
