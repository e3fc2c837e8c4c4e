// What every section of the benchmark gets: where the data is, and helpers
// to time and to print side by side.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct BenchFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct BenchContext {
    std::vector<BenchFile> files;  // the corpus, or generated data
    std::string bin_dir;           // folder of the programs and LZSS.DLL
    int repeats = 3;               // each measurement keeps the best of these
    size_t e2e_mib = 1024;         // the end-to-end section's input, in MiB
    std::vector<size_t> threads_mib = {2, 4, 16, 64, 1024};  // the threads section's inputs, in MiB
};

// Seconds taken by fn, the best of repeats runs.
template <class Fn>
double BestSeconds(int repeats, Fn &&fn)
{
    double best = 1e30;
    for (int i = 0; i < repeats; i++) {
        auto start = std::chrono::steady_clock::now();
        fn();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best;
}

// Deterministic data of the given size that compresses about as well as text.
std::vector<uint8_t> GenerateTextLike(size_t size, uint32_t seed);

// One large file of the given size: the context's files one after another,
// over and over, so that it codes like the real files do.
std::vector<uint8_t> LargeSample(const BenchContext &context, size_t size);

// The cores this process may run on.
int UsableCores();

// The path of tessel-cli beside the benchmark and a new temporary folder for
// a section's files; false, with the section reported as skipped, without
// either of them.
bool PrepareCliSection(const BenchContext &context, const char *section, std::string &cli, std::string &folder);

void RunCodecSection(const BenchContext &context);
void RunEngineSection(const BenchContext &context);
void RunThreadsSection(const BenchContext &context);
void RunWindowSection(const BenchContext &context);
void RunEndToEndSection(const BenchContext &context);
void RunBatchSection(const BenchContext &context);
void RunWindowsSection(const BenchContext &context);
