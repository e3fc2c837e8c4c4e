// The packing engine against the codec alone: tessel-cli encode and decode
// of one 64 MiB file, and LZSS.DLL's Encode and Decode on the same bytes in
// this process, side by side. The engine's share is what the program adds
// to the codec's time: reading, writing, the header, starting up.
#include "bench_context.h"
#include "child_run.h"

#include "LZSS.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileSize = size_t{64} << 20;

struct Side {
    double codec_seconds = 0;
    double engine_seconds = 0;
    double io_seconds = 0;  // reading the input and writing the output alone
    double fresh_seconds = 0;  // the codec into an output buffer it touches first
    long peak_kib = 0;
    bool ok = true;
};

void MeasureProgram(const BenchContext &context, const std::vector<std::string> &args, Side &side)
{
    side.engine_seconds = BestSeconds(context.repeats, [&] {
        ChildRun run = RunChild(args);
        side.ok = side.ok && run.ok;
        side.peak_kib = std::max(side.peak_kib, run.peak_kib);
    });
}

// The file transfers a job cannot do without: its input read whole, its
// output written to a new file that then replaces the old one.
double MeasureFileTransfers(const BenchContext &context, const std::string &input, const std::string &output,
                            size_t output_size)
{
    std::vector<uint8_t> out(output_size, 'x');
    std::string temp = output + ".bench";
    return BestSeconds(context.repeats, [&] {
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes(fs::file_size(input));
        in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(temp, std::ios::binary)
            .write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
        fs::rename(temp, output);
    });
}

void MeasureCodec(const BenchContext &context, const std::vector<uint8_t> &data, Side &encode, Side &decode)
{
    std::vector<uint8_t> packed(static_cast<size_t>(GetMaxEncoded(static_cast<int32_t>(data.size()))));
    uint32_t packed_length = 0;
    encode.codec_seconds = BestSeconds(context.repeats, [&] {
        packed_length = 0;
        Encode(packed.data(), &packed_length, data.data(), static_cast<uint32_t>(data.size()));
    });
    std::vector<uint8_t> restored(data.size());
    decode.codec_seconds = BestSeconds(context.repeats, [&] {
        uint32_t length = 0;
        Decode(restored.data(), &length, packed.data(), packed_length);
    });
    decode.ok = decode.ok && restored == data;

    // Every program decodes into memory it has just allocated, whose pages
    // the kernel hands out as they are first written.
    decode.fresh_seconds = BestSeconds(context.repeats, [&] {
        std::unique_ptr<uint8_t[]> fresh(new uint8_t[data.size()]);
        uint32_t length = 0;
        Decode(fresh.get(), &length, packed.data(), packed_length);
    });
}

void PrintSide(const char *what, const Side &side, double bound_kib)
{
    double added = (side.engine_seconds / side.codec_seconds - 1) * 100;
    double beyond_io = (side.engine_seconds - side.io_seconds) / side.codec_seconds * 100 - 100;
    std::printf("%-8s %9.3f %9.3f %9.3f %7.3f %+8.1f%% %+8.1f%% %9.1f %9.1f %s\n", what,
                side.codec_seconds, side.io_seconds, side.engine_seconds,
                side.engine_seconds / side.codec_seconds, added, beyond_io, side.peak_kib / 1024.0,
                bound_kib / 1024.0, side.ok ? "ok" : "FAILED");
}

}  // namespace

void RunEngineSection(const BenchContext &context)
{
    std::string cli, pattern;
    if (!PrepareCliSection(context, "engine", cli, pattern))
        return;
    fs::path folder = pattern;
    std::string input = (folder / "big.txt").string();
    {
        std::vector<uint8_t> data = LargeSample(context, kFileSize);
        std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char *>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
    }

    std::printf("\n== engine: tessel-cli against the codec alone, one %zu MiB file, best of %d ==\n",
                kFileSize >> 20, context.repeats);
    std::printf("%-8s %9s %9s %9s %7s %9s %9s %9s %9s\n", "job", "codec s", "io s", "cli s", "ratio",
                "added", "past io", "peak MiB", "bound MiB");
    // The programs run first, while this process holds no big buffer.
    Side encode, decode;
    MeasureProgram(context, {cli, "-q", "encode", input}, encode);
    MeasureProgram(context, {cli, "-q", "decode", (folder / "big.LZS").string()}, decode);
    std::string packed = (folder / "big.LZS").string();
    encode.io_seconds = MeasureFileTransfers(context, input, (folder / "io.LZS").string(), fs::file_size(packed));
    decode.io_seconds = MeasureFileTransfers(context, packed, (folder / "io.txt").string(), kFileSize);
    MeasureCodec(context, LargeSample(context, kFileSize), encode, decode);

    double bound_kib = (2.1 * static_cast<double>(kFileSize) + (16 << 20)) / 1024;
    PrintSide("encode", encode, bound_kib);
    PrintSide("decode", decode, bound_kib);
    std::printf("decode into a fresh buffer: codec %.3f s, tessel-cli %.3f s, ratio %.3f\n",
                decode.fresh_seconds, decode.engine_seconds, decode.engine_seconds / decode.fresh_seconds);
    std::printf("io s: reading the input and writing the output alone; past io: what the program\n"
                "adds to the codec beyond that. Targets: +5%% time, peak within 2.1 x file + 16 MiB\n");
    fs::remove_all(folder);
}
