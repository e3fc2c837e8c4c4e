// LZSS.DLL's Encode of one 64 MiB input with 1, 2, 4 and 8 threads (set
// through LZSS_THREADS) side by side, with the speed-up over one thread and
// the CPU time it costs. The input interleaves the corpus with the
// system's own programs and libraries, so that text and binaries alternate
// as on a disk.
#include "bench_context.h"

#include "LZSS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr size_t kInputSize = size_t{64} << 20;
constexpr int kThreadCounts[] = {1, 2, 4, 8};

// Regular files of the system folders in name order, up to `budget` bytes.
std::vector<BenchFile> SystemFiles(size_t budget)
{
    std::vector<fs::path> paths;
    for (const char *folder : {"/usr/bin", "/usr/lib/x86_64-linux-gnu"}) {
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file(error) && !entry.is_symlink(error) &&
                entry.file_size(error) < (size_t{4} << 20))
                paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<BenchFile> files;
    for (const fs::path &path : paths) {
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

int UsableCores()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace

struct ThreadRun {
    double seconds = 1e30;  // the best run
    double cpu_seconds = 0; // CPU time of that run
    bool identical = true;
};

void RunThreadsSection(const BenchContext &context)
{
    const std::vector<uint8_t> src = MixedSample(context);
    const uint32_t n = static_cast<uint32_t>(src.size());
    const int cores = UsableCores();
    std::printf("\n== threads: Encode of %zu MiB of corpus and system files, %d usable cores, "
                "best of %d ==\n",
                kInputSize >> 20, cores, context.repeats);

    const char *saved = std::getenv("LZSS_THREADS");
    const std::string saved_threads = saved != nullptr ? saved : "";
    std::vector<uint8_t> dst(n + 4), first;
    ThreadRun runs[std::size(kThreadCounts)];
    // The thread counts take turns, so that a change of load on the machine
    // falls on all of them alike.
    for (int round = 0; round < context.repeats; round++) {
        for (size_t i = 0; i < std::size(kThreadCounts); i++) {
            setenv("LZSS_THREADS", std::to_string(kThreadCounts[i]).c_str(), 1);
            uint32_t len = 0;
            double cpu_start = CpuSeconds();
            double seconds = BestSeconds(1, [&] { Encode(dst.data(), &len, src.data(), n); });
            double cpu_seconds = CpuSeconds() - cpu_start;
            std::vector<uint8_t> stream(dst.begin(), dst.begin() + len);
            if (first.empty())
                first = stream;
            runs[i].identical = runs[i].identical && stream == first;
            if (seconds < runs[i].seconds) {
                runs[i].seconds = seconds;
                runs[i].cpu_seconds = cpu_seconds;
            }
        }
    }
    if (saved != nullptr)
        setenv("LZSS_THREADS", saved_threads.c_str(), 1);
    else
        unsetenv("LZSS_THREADS");

    std::printf("%-8s %10s %10s %9s %9s %8s %s\n", "threads", "MB/s", "seconds", "speed-up",
                "target", "CPU x", "stream");
    for (size_t i = 0; i < std::size(kThreadCounts); i++) {
        const ThreadRun &run = runs[i];
        double target = 0.6 * std::min(kThreadCounts[i], cores);
        std::printf("%-8d %10.1f %10.3f %8.2fx %8.2fx %7.2fx %s\n", kThreadCounts[i],
                    n / 1e6 / run.seconds, run.seconds, runs[0].seconds / run.seconds, target,
                    run.cpu_seconds / run.seconds, run.identical ? "identical" : "DIFFERS");
    }
    std::printf("speed-up: one thread's time over this row's; target 0.6 x threads, as far as\n"
                "there are cores; CPU x: CPU time over wall time\n");
}
