// tessel-bench: measures the codec, the packing engine and the window side
// by side in one run and prints ratios, which stay meaningful on a busy
// machine where absolute times do not.
//
//   tessel-bench [--repeats N] [--only codec|engine|threads|window|batch|windows] [FOLDER]
//
// FOLDER defaults to ../shared/corpus when it exists; files are read from
// it and its sub-folders. Without it, generated data is used.
//
// --only e2e runs the end-to-end section alone; --e2e-mib N makes its input
// N MiB instead of 1 GiB. --threads-mib N,M,... gives the threads section's
// input sizes in MiB (2,4,16,64,1024 by default).
#include "bench_context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Reads each regular file under the folder whole into memory, sub-folders included, leaving out
// those ending in .md. Names are kept relative to the folder, so they don't depend on where it
// lies.
static std::vector<BenchFile> ReadFolder(const fs::path &folder)
{
    std::vector<BenchFile> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        BenchFile file{fs::relative(entry.path(), folder).string(),
                       {std::istreambuf_iterator<char>(in), {}}};
        files.push_back(std::move(file));
    }
    // Directory iteration has no promised order. Sorting by name fixes the order in which
    // LargeSample joins the files, so equal folders give equal samples.
    std::sort(files.begin(), files.end(),
              [](const BenchFile &a, const BenchFile &b) { return a.name < b.name; });
    return files;
}

// Four texts of 1 MiB each, from the fixed seeds 1 to 4, so every run without a folder measures
// the same bytes.
static std::vector<BenchFile> GeneratedFiles()
{
    std::vector<BenchFile> files;
    for (uint32_t seed = 1; seed <= 4; seed++)
        files.push_back({"generated-" + std::to_string(seed), GenerateTextLike(1 << 20, seed)});
    return files;
}

// Strings words together, picked by a linear congruential generator, until exactly size bytes are
// written. The same size and seed give the same bytes; unsigned wrap-around is part of the
// arithmetic.
std::vector<uint8_t> GenerateTextLike(size_t size, uint32_t seed)
{
    static const char *words[] = {"the ", "of ", "and ", "packer ", "window ", "ring ",
                                  "buffer ", "match ", "file ", "tree ", "gauge ", "log ",
                                  "\n", "data ", "stream ", "byte ", "LZSS ", "Tessel "};
    std::vector<uint8_t> out;
    out.reserve(size);
    uint32_t state = seed * 2654435761u + 1;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the pick among the 18
        // words uses the upper 16.
        const char *word = words[(state >> 16) % (sizeof words / sizeof *words)];
        // The size check inside the word cuts the last one short where it would run past the end.
        for (const char *c = word; *c && out.size() < size; c++)
            out.push_back(static_cast<uint8_t>(*c));
    }
    return out;
}

// Exactly size bytes: the context's files one after another, begun again from the first until
// full. Files of 40 and 30 MiB give a 64 MiB sample of the first whole and 24 MiB of the second.
std::vector<uint8_t> LargeSample(const BenchContext &context, size_t size)
{
    size_t available = 0;
    for (const BenchFile &file : context.files)
        available += file.bytes.size();
    // With no bytes to repeat, the loop below would never end, so generated text stands in.
    if (available == 0)
        return GenerateTextLike(size, 64);
    std::vector<uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        for (const BenchFile &file : context.files) {
            size_t take = std::min(file.bytes.size(), size - out.size());
            out.insert(out.end(), file.bytes.begin(), file.bytes.begin() + static_cast<long>(take));
        }
    }
    return out;
}

// On true, cli holds the program's path and folder names a new directory, which the caller has to
// remove, as RunEngineSection does.
bool PrepareCliSection(const BenchContext &context, const char *section, std::string &cli, std::string &folder)
{
    cli = context.bin_dir + "/tessel-cli";
    folder = (fs::temp_directory_path() / "tessel-bench-XXXXXX").string();
    // The program is looked for first, so no folder is made when it is absent. mkdtemp replaces
    // the X's in the string's own buffer.
    if (fs::exists(cli) && mkdtemp(folder.data()) != nullptr)
        return true;
    std::printf("\n== %s: skipped, no tessel-cli in %s ==\n", section, context.bin_dir.c_str());
    return false;
}

// Counts the cores this process may run on, which an affinity mask can make fewer than the machine
// has; 1 when the mask can't be read.
int UsableCores()
{
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

// "4,16,64": the numbers, those of 0 left out.
static std::vector<size_t> SizeList(const char *text)
{
    std::vector<size_t> sizes;
    for (char *end = nullptr;; text = end + 1) {
        // strtoul leaves end at the first character it didn't take. A comma there continues the
        // list and anything else ends it: "4,,8" gives 4 and 8, "4x,8" only 4.
        size_t size = std::strtoul(text, &end, 10);
        if (size != 0)
            sizes.push_back(size);
        if (*end != ',')
            return sizes;
    }
}

// Taken from the running executable and not the working directory, so tessel-cli is looked for
// beside this program wherever it is started.
static std::string ProgramFolder()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    // readlink writes no terminator; the byte held back from its size leaves room for this one.
    path[n] = '\0';
    return fs::path(path).parent_path().string();
}

int main(int argc, char **argv)
{
    BenchContext context;
    context.bin_dir = ProgramFolder();
    std::string only;
    std::string folder;
    for (int i = 1; i < argc; i++) {
        // An option counts only with a value after it; whatever matches no option is taken as the
        // folder, the last one winning.
        if (!std::strcmp(argv[i], "--repeats") && i + 1 < argc)
            context.repeats = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--e2e-mib") && i + 1 < argc)
            context.e2e_mib = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--threads-mib") && i + 1 < argc)
            context.threads_mib = SizeList(argv[++i]);
        else
            folder = argv[i];
    }
    if (folder.empty() && fs::is_directory("../shared/corpus"))
        folder = "../shared/corpus";
    // A folder that is not a directory leads to generated data, not to an error.
    if (!folder.empty() && fs::is_directory(folder)) {
        context.files = ReadFolder(folder);
        std::printf("data: %zu files from %s\n", context.files.size(), folder.c_str());
    } else {
        context.files = GeneratedFiles();
        std::printf("data: %zu generated files\n", context.files.size());
    }

    // Sections run in this fixed order on the one context filled above. An empty name runs each
    // one compiled in; a name that matches none runs nothing.
    if (only.empty() || only == "codec")
        RunCodecSection(context);
    if (only.empty() || only == "engine")
        RunEngineSection(context);
    if (only.empty() || only == "threads")
        RunThreadsSection(context);
#ifdef TESSEL_BENCH_WINDOW
    if (only.empty() || only == "window")
        RunWindowSection(context);
#endif
    if (only.empty() || only == "e2e")
        RunEndToEndSection(context);
    if (only.empty() || only == "batch")
        RunBatchSection(context);
#ifdef TESSEL_BENCH_WINDOWS
    if (only.empty() || only == "windows")
        RunWindowsSection(context);
#endif
    return 0;
}
