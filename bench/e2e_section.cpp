// The whole program against its codec and against other packers, file to
// file: tessel-cli encode and decode of one large file of mixed data (1 GiB
// by default), LZSS.DLL's Encode and Decode of the same bytes held in
// memory, zstd -3 -T0 and zstd -d, gzip -6 and gzip -d, pigz and pigz -d.
// Wall time, CPU time, peak memory and the most anonymous memory (what a
// process holds beyond the files it maps) of each, every job once in each
// round, so that a change of load on the machine falls on all of them
// alike. Every output is a new
// file: replacing one makes tessel-cli flush it to disk first, which the
// others do not.
#include "bench_context.h"
#include "child_run.h"
#include "system_set.h"

#include "LZSS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The distinct bytes the input is made of, repeated to its size.
constexpr size_t kPoolSize = size_t{256} << 20;
constexpr size_t kHeaderSize = 272;

// System files with a piece of the corpus after every one of them, up to
// kPoolSize; the corpus fills what the system files leave.
std::vector<uint8_t> MixedPool(const BenchContext &context)
{
    std::vector<uint8_t> text = LargeSample(context, kPoolSize / 4);
    std::vector<uint8_t> pool;
    pool.reserve(kPoolSize);
    size_t text_at = 0;
    const size_t text_piece = 16 << 10;
    // Programs, libraries, headers and texts of this system.
    for (const fs::path &path : SystemFilePaths({"/usr/include", "/usr/share/doc"})) {
        if (pool.size() >= kPoolSize)
            break;
        std::ifstream in(path, std::ios::binary);
        pool.insert(pool.end(), std::istreambuf_iterator<char>(in), {});
        size_t take = std::min(text_piece, text.size() - text_at);
        pool.insert(pool.end(), text.begin() + long(text_at), text.begin() + long(text_at + take));
        text_at = text_at + take == text.size() ? 0 : text_at + take;
    }
    if (pool.size() < kPoolSize) {
        std::vector<uint8_t> more = LargeSample(context, kPoolSize - pool.size());
        pool.insert(pool.end(), more.begin(), more.end());
    }
    pool.resize(kPoolSize);
    return pool;
}

// The pool over and over, with one byte in every 4 KiB changed on each
// pass, so that no pass is an exact copy of another.
void WriteInput(const BenchContext &context, const std::string &path, size_t size)
{
    std::vector<uint8_t> pool = MixedPool(context);
    std::ofstream out(path, std::ios::binary);
    for (uint8_t pass = 0; size > 0; pass++) {
        for (size_t at = 4095; at < pool.size(); at += 4096)
            pool[at] = static_cast<uint8_t>(pool[at] + pass);
        size_t take = std::min(size, pool.size());
        out.write(reinterpret_cast<const char *>(pool.data()), static_cast<std::streamsize>(take));
        size -= take;
    }
}

std::vector<uint8_t> ReadWhole(const std::string &path, size_t skip = 0)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(skip));
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool SameFiles(const std::string &a, const std::string &b)
{
    std::ifstream one(a, std::ios::binary), two(b, std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    while (one && two) {
        one.read(x.data(), static_cast<std::streamsize>(x.size()));
        two.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (one.gcount() != two.gcount() || !std::equal(x.begin(), x.begin() + one.gcount(), y.begin()))
            return false;
    }
    return !one && !two;
}

std::string FindProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = std::min(folders.find(':', start), folders.size());
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

struct Timed {
    bool ok = false;
    double seconds = 0;
    double cpu_seconds = 0;
    long peak_kib = 0;
    long peak_anon_kib = 0;
};

// The codec alone, in a child process of its own so that its memory is
// measured apart: work reads its input into memory, then times the codec
// call, which gets a fresh output buffer as any program's would.
Timed CodecInChild(const std::function<Timed()> &work)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        Timed timed = work();
        ssize_t sent = write(pipe_ends[1], &timed, sizeof timed);
        _exit(sent == static_cast<ssize_t>(sizeof timed) ? 0 : 1);
    }
    close(pipe_ends[1]);
    // The child's answer fits in the pipe: it ends without a reader.
    ChildRun child = WaitForChild(pid);
    Timed timed;
    if (pid < 0 || read(pipe_ends[0], &timed, sizeof timed) != static_cast<ssize_t>(sizeof timed))
        timed.ok = false;
    close(pipe_ends[0]);
    timed.peak_kib = child.peak_kib;
    timed.peak_anon_kib = child.peak_anon_kib;
    return timed;
}

template <class Call>
Timed TimeCall(Call &&call)
{
    struct rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    Timed timed;
    timed.seconds = BestSeconds(1, [&] { timed.ok = call(); });
    getrusage(RUSAGE_SELF, &after);
    timed.cpu_seconds = CpuSecondsOf(after) - CpuSecondsOf(before);
    return timed;
}

Timed EncodeAlone(const std::string &input)
{
    std::vector<uint8_t> data = ReadWhole(input);
    const uint32_t size = static_cast<uint32_t>(data.size());
    std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(GetMaxEncoded(static_cast<int32_t>(size))) + 1]);
    return TimeCall([&] {
        uint32_t length = 0;
        Encode(out.get(), &length, data.data(), size);
        return length > 0 || size == 0;
    });
}

Timed DecodeAlone(const std::string &packed)
{
    std::vector<uint8_t> stream = ReadWhole(packed, kHeaderSize);
    if (stream.size() < 4)
        return {};
    const uint32_t declared = GetMaxDecoded(stream.data());
    std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(declared) + 1]);
    return TimeCall([&] {
        uint32_t length = 0;
        Decode(out.get(), &length, stream.data(), static_cast<uint32_t>(stream.size()));
        return length == declared;
    });
}

// One row of the table: how to run it once, and what it took.
struct Job {
    std::string name;
    std::function<Timed()> run;
    std::string skipped;  // why it is not run, when it is not
    std::vector<Timed> runs;
};

Timed RunProgram(const std::vector<std::string> &args, const std::string &output, const std::string &stdout_path)
{
    fs::remove(output);
    Timed timed;
    ChildRun child;
    timed.seconds = BestSeconds(1, [&] { child = RunChildInto(args, stdout_path); });
    timed.ok = child.ok;
    timed.cpu_seconds = child.cpu_seconds;
    timed.peak_kib = child.peak_kib;
    timed.peak_anon_kib = child.peak_anon_kib;
    return timed;
}

Job ProgramJob(const std::string &name, const std::string &program, std::vector<std::string> args,
               const std::string &output, const std::string &stdout_path = "/dev/null")
{
    if (program.empty())
        return {name, {}, name.substr(0, name.find(' ')) + " is not installed", {}};
    args.insert(args.begin(), program);
    return {name, [=] { return RunProgram(args, output, stdout_path); }, "", {}};
}

const Timed *Best(const Job &job)
{
    const Timed *best = nullptr;
    for (const Timed &run : job.runs)
        if (best == nullptr || run.seconds < best->seconds)
            best = &run;
    return best;
}

// The row's best time over the reference's best, and the range of the
// same ratio round by round.
std::string RatioText(const Job &job, const Job &reference)
{
    if (job.runs.empty() || reference.runs.empty() || &job == &reference)
        return "";
    double low = 1e30, high = 0;
    for (size_t i = 0; i < job.runs.size() && i < reference.runs.size(); i++) {
        double ratio = job.runs[i].seconds / reference.runs[i].seconds;
        low = std::min(low, ratio);
        high = std::max(high, ratio);
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx %s (%.2f-%.2f)", Best(job)->seconds / Best(reference)->seconds,
                  reference.name.c_str(), low, high);
    return text;
}

void PrintJob(const Job &job, const Job &reference)
{
    if (!job.skipped.empty()) {
        std::printf("%-24s skipped: %s\n", job.name.c_str(), job.skipped.c_str());
        return;
    }
    double worst = 0;
    bool ok = true;
    for (const Timed &run : job.runs) {
        worst = std::max(worst, run.seconds);
        ok = ok && run.ok;
    }
    const Timed &best = *Best(job);
    std::printf("%-24s %7.2f %7.2f %8.2f %9.0f %9.0f  %-4s %s\n", job.name.c_str(), best.seconds, worst,
                best.cpu_seconds, best.peak_kib / 1024.0, best.peak_anon_kib / 1024.0, ok ? "ok" : "FAIL",
                RatioText(job, reference).c_str());
}

}  // namespace

void RunEndToEndSection(const BenchContext &context)
{
    std::string cli, pattern;
    if (!PrepareCliSection(context, "end to end", cli, pattern))
        return;
    const fs::path folder = pattern;
    const std::string input = (folder / "mixed.bin").string();
    const std::string packed = (folder / "mixed.LZS").string();
    const fs::path out = folder / "out";
    fs::create_directory(out);
    const std::string zstd = FindProgram("zstd"), gzip = FindProgram("gzip"), pigz = FindProgram("pigz");
    const size_t size = context.e2e_mib << 20;
    WriteInput(context, input, size);

    std::vector<Job> encodes{
        {"LZSS.DLL Encode alone", [&] { return CodecInChild([&] { return EncodeAlone(input); }); }, "", {}},
        ProgramJob("tessel-cli encode", cli, {"-q", "encode", input}, packed),
        ProgramJob("zstd -3 -T0", zstd, {"-3", "-T0", "-q", "-f", input, "-o", input + ".zst"}, input + ".zst"),
        ProgramJob("gzip -6", gzip, {"-6", "-c", input}, input + ".gz", input + ".gz"),
        ProgramJob("pigz", pigz, {"-c", input}, input + ".pigz.gz", input + ".pigz.gz"),
    };
    const std::string restored = (out / "mixed.bin").string();
    std::vector<Job> decodes{
        {"LZSS.DLL Decode alone", [&] { return CodecInChild([&] { return DecodeAlone(packed); }); }, "", {}},
        ProgramJob("tessel-cli decode", cli, {"-q", "-C", out.string(), "decode", packed}, restored),
        ProgramJob("zstd -d", zstd, {"-d", "-q", "-f", input + ".zst", "-o", restored + ".zstd"}, restored + ".zstd"),
        ProgramJob("gzip -d", gzip, {"-d", "-c", input + ".gz"}, restored + ".gzip", restored + ".gzip"),
        ProgramJob("pigz -d", pigz, {"-d", "-c", input + ".pigz.gz"}, restored + ".pigz", restored + ".pigz"),
    };
    std::printf("\n== end to end: file to file, %zu MiB of system files and corpus, new outputs, %d rounds ==\n",
                context.e2e_mib, context.repeats);
    // Each round encodes before it decodes, so that the decodes read what
    // the encodes of the same round wrote.
    bool same = true;
    for (int round = 0; round < context.repeats; round++) {
        for (std::vector<Job> *jobs : {&encodes, &decodes})
            for (Job &job : *jobs)
                if (job.skipped.empty())
                    job.runs.push_back(job.run());
        same = same && SameFiles(restored, input);
        for (const char *tool : {".zstd", ".gzip", ".pigz"})
            if (fs::exists(restored + tool))
                same = same && SameFiles(restored + tool, input);
    }
    std::printf("%-24s %7s %7s %8s %9s %9s  %-4s %s\n", "job", "best s", "worst s", "CPU s", "peak MiB", "anon MiB",
                "", "ratio");
    for (const Job &job : encodes)
        PrintJob(job, encodes[0]);
    for (const Job &job : decodes)
        PrintJob(job, decodes[2]);
    auto mib = [](const std::string &path) { return fs::exists(path) ? fs::file_size(path) / 1048576.0 : 0.0; };
    std::printf("packed sizes: tessel %.1f MiB, zstd %.1f MiB, gzip %.1f MiB, pigz %.1f MiB; decoded files %s the "
                "input\n",
                mib(packed), mib(input + ".zst"), mib(input + ".gz"), mib(input + ".pigz.gz"),
                same ? "equal" : "DIFFER FROM");
    std::printf("CPU s, peak MiB and anon MiB of the best run; anon MiB: the most anonymous memory seen, sampled\n"
                "every 2 ms, beyond the files a program maps; ratio: best over best, and the range round by round.\n"
                "Targets: tessel-cli encode within 1.15x of Encode alone, decode within 1.5x of zstd -d;\n"
                "at most 96 MiB of anonymous memory for tessel-cli encode and decode of 256 MiB (--e2e-mib 256).\n");
    fs::remove_all(folder);
}
