// The Windows builds of LZSS.DLL, x86 and x64, against the plain reference
// coder under Wine, on the same files as the codec section and on one
// thread as there. Each build's lzss_windows_bench.exe times both coders in
// its own process, side by side, and reports their ratios; this section
// hands it the files and prints what it says.
#include "bench_context.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The files one after another, each as a 32-bit little-endian length and
// its bytes.
void WriteSample(const BenchContext &context, const fs::path &path)
{
    std::ofstream out(path, std::ios::binary);
    for (const BenchFile &file : context.files) {
        const uint32_t n = uint32_t(file.bytes.size());
        const char length[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        out.write(length, 4);
        out.write(reinterpret_cast<const char *>(file.bytes.data()), std::streamsize(n));
    }
}

std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// Runs one command and returns its last line of output; empty when it failed.
std::string LastLine(const std::string &command)
{
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string line, last;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line = buffer;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (!line.empty())
            last = line;
    }
    return pclose(pipe) == 0 ? last : std::string();
}

}  // namespace

void RunWindowsSection(const BenchContext &context)
{
    std::printf("\n== windows: LZSS.DLL for Windows under Wine against the plain reference in the same "
                "process, best of %d, one thread (LZSS_THREADS=1) ==\n",
                context.repeats);
    std::string folder = (fs::temp_directory_path() / "tessel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::printf("skipped: no temporary folder\n");
        return;
    }
    const std::string run = Quoted(TESSEL_WINE_RUN) + " " + Quoted(folder + "/wine-prefix");
    const fs::path sample = fs::path(folder) / "sample.bin";
    WriteSample(context, sample);
    setenv("LZSS_THREADS", "1", 1);
    if (std::system((run + " start >/dev/null 2>&1").c_str()) != 0) {
        std::printf("skipped: Wine is not installed or does not start\n");
    } else {
        for (const char *arch : {"x86", "x64"}) {
            const std::string program = std::string(TESSEL_WINDOWS_BUILD_DIR) + "/" + arch +
                                        "/bin/lzss_windows_bench.exe";
            if (!fs::exists(program)) {
                std::printf("%s: skipped, not built\n", arch);
                continue;
            }
            // Wine's drive Z: is the root of the file system.
            std::string result = LastLine(run + " " + arch + " " + Quoted(program) + " " +
                                          std::to_string(context.repeats) + " " +
                                          Quoted("Z:" + sample.string()) + " 2>/dev/null");
            std::printf("LZSS.DLL for Windows %s against the plain reference: %s\n", arch,
                        result.empty() ? "did not run" : result.c_str());
        }
    }
    // Stopping the shared Wine prefix is a courtesy: a failure changes no figure.
    if (std::system((run + " stop >/dev/null 2>&1").c_str()) != 0)
        std::printf("Wine's prefix did not stop cleanly\n");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
