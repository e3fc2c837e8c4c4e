// LZSS.DLL's Encode of inputs from 2 MiB to 1 GiB with 1, 2, 4, 8 and all
// usable threads (set through LZSS_THREADS) side by side, with the speed-up
// over one thread, the CPU time it costs and, in the same run, the ceiling:
// as many one-thread encodes of the same input at once, each in a process of
// its own, which is what T cores give when nothing is shared. Two inputs:
// the system's own programs and libraries, and the corpus; the smaller sizes
// are their first bytes, 1 GiB is 64 MiB over and over. --threads-mib sets
// the sizes, so that a run can be cut to minutes.
#include "bench_context.h"
#include "side_by_side.h"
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

// The system's programs and libraries one after another, up to kInputSize
// bytes; the corpus where the system has none.
std::vector<uint8_t> SystemSample(const BenchContext &context)
{
    std::vector<uint8_t> out;
    out.reserve(kInputSize);
    for (const BenchFile &file : SystemFiles(kInputSize))
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    return out.empty() ? LargeSample(context, kInputSize) : out;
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
    double ceiling_seconds = 1e30; // the best of `threads` one-thread encodes at once
    bool ceiling_ran = true;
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
            if (counts[i] > 1) {
                double side_by_side = SideBySideSeconds(src, counts[i]);
                runs[i].ceiling_ran = runs[i].ceiling_ran && side_by_side >= 0;
                if (side_by_side >= 0)
                    runs[i].ceiling_seconds = std::min(runs[i].ceiling_seconds, side_by_side);
            }
        }
    }
    return runs;
}

// The split's speed-up over one thread, its CPU time over wall time, the
// ceiling's speed-up (`threads` encodes of n bytes in ceiling_seconds, one in
// one_seconds) and how much of the ceiling the split reaches.
void PrintThreadRow(const std::string &input, int threads, const ThreadRun &run, double one_seconds)
{
    std::printf("%-16s %7d %8.2fx %6.2f", input.c_str(), threads, one_seconds / run.seconds,
                run.cpu_seconds / run.seconds);
    if (!run.ceiling_ran) {
        std::printf(" %10s %13s\n", "failed", "-");
        return;
    }
    const double ceiling = threads * one_seconds / run.ceiling_seconds;
    std::printf(" %9.2fx %13.2f\n", ceiling, run.ceiling_seconds / (threads * run.seconds));
}

void RunSample(const char *name, const std::vector<uint8_t> &sample, const std::vector<size_t> &sizes,
               const std::vector<int> &counts, int repeats)
{
    for (size_t size : sizes) {
        const std::vector<uint8_t> src = InputOfSize(sample, size);
        const int rounds = size >= kRunOnceFrom ? 1 : repeats;
        const std::vector<ThreadRun> runs = RunThreadCounts(src, counts, rounds);
        bool identical = true;
        for (const ThreadRun &run : runs)
            identical = identical && run.identical;
        const std::string input = std::string(name) + " " + SizeName(size);
        std::printf("%-16s %7d %7.1f MB/s, streams %s\n", input.c_str(), 1,
                    double(size) / 1e6 / runs[0].seconds, identical ? "identical" : "DIFFER");
        for (size_t i = 1; i < counts.size(); i++)
            PrintThreadRow(input, counts[i], runs[i], runs[0].seconds);
        std::fflush(stdout);
    }
}

}  // namespace

void RunThreadsSection(const BenchContext &context)
{
    const int cores = UsableCores();
    const std::vector<int> counts = ThreadCounts(cores);
    std::vector<size_t> sizes;
    for (size_t mib : context.threads_mib)
        sizes.push_back(mib << 20);
    std::printf("\n== threads: Encode of system files and of the corpus, %d usable cores, best of %d "
                "(%s and more: one run) ==\n",
                cores, context.repeats, SizeName(kRunOnceFrom).c_str());

    const char *saved = std::getenv("LZSS_THREADS");
    const std::string saved_threads = saved != nullptr ? saved : "";
    std::printf("%-16s %7s %9s %6s %10s %13s\n", "input", "threads", "split", "CPU", "ceiling",
                "split/ceiling");
    RunSample("system", SystemSample(context), sizes, counts, context.repeats);
    RunSample("corpus", LargeSample(context, kInputSize), sizes, counts, context.repeats);
    if (saved != nullptr)
        setenv("LZSS_THREADS", saved_threads.c_str(), 1);
    else
        unsetenv("LZSS_THREADS");
    std::printf("split: one thread's time over the split's on N threads; CPU: the split's CPU time\n"
                "over its wall time; ceiling: N one-thread encodes of the same input at once, each\n"
                "in a process of its own, as N times one thread's time over their wall time;\n"
                "split/ceiling: the split's speed-up over the ceiling's\n");
}
