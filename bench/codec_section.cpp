// The codec side by side: LZSS.DLL through its exports, the plain reference
// coder, zlib at level 6 and zstd at level 3, over the same files in one
// run, on two data sets: the corpus (or generated data) and a fixed set of
// the system's own files.
#include "bench_context.h"
#include "system_set.h"

#include "LZSS.h"
#include "plain_lzss.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zlib.h>
#ifdef TESSEL_BENCH_ZSTD
#include <zstd.h>
#endif

namespace {

struct Totals {
    double encode_seconds = 0;
    double decode_seconds = 0;
    uint64_t packed_bytes = 0;
    bool identical = true;
};

struct CodecUnderTest {
    const char *name;
    // Packs src into dst (capacity src size + 4 or the codec's bound), returns the length; 0 = stored.
    size_t (*encode)(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src);
    // Unpacks a packed buffer into dst, sized for the original.
    void (*decode)(std::vector<uint8_t> &dst, const std::vector<uint8_t> &packed, size_t packed_len);
};

PlainLzss &Oracle()
{
    static PlainLzss oracle;
    return oracle;
}

size_t LibraryEncode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src)
{
    dst.resize(GetMaxEncoded(static_cast<int32_t>(src.size())));
    uint32_t len = 0;
    Encode(dst.data(), &len, src.data(), static_cast<uint32_t>(src.size()));
    return len;
}

void LibraryDecode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &packed, size_t packed_len)
{
    dst.resize(GetMaxDecoded(packed.data()));
    uint32_t len = 0;
    Decode(dst.data(), &len, packed.data(), static_cast<uint32_t>(packed_len));
}

size_t OracleEncode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src)
{
    dst.resize(src.size() + 4);
    uint32_t len = 0;
    Oracle().Encode(dst.data(), &len, src.data(), static_cast<uint32_t>(src.size()));
    return len;
}

void OracleDecode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &packed, size_t packed_len)
{
    dst.resize(GetMaxDecoded(packed.data()));
    uint32_t len = 0;
    Oracle().Decode(dst.data(), &len, packed.data(), static_cast<uint32_t>(packed_len));
}

size_t ZlibEncode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src)
{
    uLongf len = compressBound(src.size());
    dst.resize(len);
    compress2(dst.data(), &len, src.data(), src.size(), 6);
    return len;
}

void ZlibDecode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &packed, size_t packed_len)
{
    uLongf len = dst.size();
    uncompress(dst.data(), &len, packed.data(), packed_len);
}

#ifdef TESSEL_BENCH_ZSTD
size_t ZstdEncode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &src)
{
    dst.resize(ZSTD_compressBound(src.size()));
    size_t len = ZSTD_compress(dst.data(), dst.size(), src.data(), src.size(), 3);
    return ZSTD_isError(len) ? 0 : len;
}

void ZstdDecode(std::vector<uint8_t> &dst, const std::vector<uint8_t> &packed, size_t packed_len)
{
    ZSTD_decompress(dst.data(), dst.size(), packed.data(), packed_len);
}
#endif

// The first two are compared with each other and with the targets below;
// zstd, when there, comes last.
const CodecUnderTest kCodecs[] = {
    {"LZSS.DLL", LibraryEncode, LibraryDecode},
    {"plain reference", OracleEncode, OracleDecode},
    {"zlib -6", ZlibEncode, ZlibDecode},
#ifdef TESSEL_BENCH_ZSTD
    {"zstd -3", ZstdEncode, ZstdDecode},
#endif
};
constexpr int kCodecCount = sizeof kCodecs / sizeof *kCodecs;
constexpr int kLibrary = 0, kPlain = 1;

// One-thread targets for LZSS.DLL, on every data set.
constexpr double kEncodeTarget = 3.0;  // times the plain reference
constexpr double kDecodeTarget = 3.0;  // times the plain reference
constexpr double kZstdTarget = 1.0;    // times zstd -3's decode

struct DataSet {
    DataSet(const char *set_name, const std::vector<BenchFile> &set_files)
        : name(set_name), files(&set_files) {}
    const char *name;
    const std::vector<BenchFile> *files;
    uint64_t bytes = 0;
    Totals totals[kCodecCount];
};

// Times every codec on each file in turn, repeat by repeat, so that a
// change in the machine's load touches all of them alike and the ratios hold.
void MeasureSideBySide(int repeats, DataSet &set)
{
    Totals (&totals)[kCodecCount] = set.totals;
    std::vector<uint8_t> packed, unpacked;
    for (const BenchFile &file : *set.files) {
        const std::vector<uint8_t> &src = file.bytes;
        set.bytes += src.size();
        double encode_best[kCodecCount], decode_best[kCodecCount];
        size_t len[kCodecCount] = {};
        std::vector<uint8_t> lzss_stream;
        for (int c = 0; c < kCodecCount; c++)
            encode_best[c] = decode_best[c] = 1e30;
        for (int repeat = 0; repeat < repeats; repeat++) {
            for (int c = 0; c < kCodecCount; c++) {
                encode_best[c] = std::min(encode_best[c],
                                          BestSeconds(1, [&] { len[c] = kCodecs[c].encode(packed, src); }));
                if (c <= kPlain && repeat == 0) {  // the library and the reference give the same streams
                    std::vector<uint8_t> stream(packed.begin(), packed.begin() + len[c]);
                    if (c == kLibrary)
                        lzss_stream = std::move(stream);
                    else if (stream != lzss_stream)
                        totals[kLibrary].identical = totals[kPlain].identical = false;
                }
                if (len[c] == 0)
                    continue;  // stored as it is, as the packer would
                unpacked.assign(src.size(), 0);
                decode_best[c] = std::min(decode_best[c], BestSeconds(1, [&] {
                    kCodecs[c].decode(unpacked, packed, len[c]);
                }));
                if (unpacked != src)
                    totals[c].identical = false;
            }
        }
        for (int c = 0; c < kCodecCount; c++) {
            totals[c].encode_seconds += encode_best[c];
            if (len[c] == 0) {
                totals[c].packed_bytes += src.size();
                continue;
            }
            totals[c].decode_seconds += decode_best[c];
            totals[c].packed_bytes += len[c];
        }
    }
}

void PrintTable(const DataSet (&sets)[2])
{
    std::printf("%-16s", "");
    for (const DataSet &set : sets)
        std::printf(" | %-30s", set.name);
    std::printf("\n%-16s", "codec");
    for (int s = 0; s < 2; s++)
        std::printf(" | %9s %9s %7s  ", "enc MB/s", "dec MB/s", "ratio");
    std::printf(" round trip\n");
    for (int c = 0; c < kCodecCount; c++) {
        bool identical = true;
        std::printf("%-16s", kCodecs[c].name);
        for (const DataSet &set : sets) {
            const Totals &t = set.totals[c];
            double mb = set.bytes / 1e6;
            std::printf(" | %9.1f %9.1f %7.3f  ", mb / t.encode_seconds, mb / t.decode_seconds,
                        double(t.packed_bytes) / set.bytes);
            identical = identical && t.identical;
        }
        std::printf(" %s\n", identical ? "identical" : "DIFFERS");
    }
}

void PrintTargets(const DataSet &set)
{
    const Totals *t = set.totals;
    std::printf("%s: LZSS.DLL on one thread against the plain reference: encode %.2fx (target %.1fx), "
                "decode %.2fx (target %.1fx)",
                set.name, t[kPlain].encode_seconds / t[kLibrary].encode_seconds, kEncodeTarget,
                t[kPlain].decode_seconds / t[kLibrary].decode_seconds, kDecodeTarget);
#ifdef TESSEL_BENCH_ZSTD
    const int zstd = kCodecCount - 1;
    std::printf("; decode %.2fx zstd -3's (target %.1fx)",
                t[zstd].decode_seconds / t[kLibrary].decode_seconds, kZstdTarget);
#endif
    std::printf("; streams %s\n", t[kLibrary].identical && t[kPlain].identical ? "identical" : "DIFFER");
}

}  // namespace

void RunCodecSection(const BenchContext &context)
{
    // The encoder may spread a large input over several threads; this section
    // measures it on one, against the one-threaded reference.
    setenv("LZSS_THREADS", "1", 1);
    const SystemSet system = ReadSystemSet();
    DataSet sets[2] = {{"corpus", context.files}, {"system files", system.files}};
    for (DataSet &set : sets)
        MeasureSideBySide(context.repeats, set);

    std::printf("\n== codec: best of %d, one thread (LZSS_THREADS=1) ==\n", context.repeats);
    for (const DataSet &set : sets)
        std::printf("%s: %.1f MB in %zu files\n", set.name, set.bytes / 1e6, set.files->size());
    for (const std::string &path : system.missing)
        std::printf("system files: %s is missing here, the set is smaller\n", path.c_str());
#ifndef TESSEL_BENCH_ZSTD
    std::printf("zstd -3: skipped, the build found no libzstd (Debian: libzstd-dev)\n");
#endif
    PrintTable(sets);
    for (const DataSet &set : sets)
        PrintTargets(set);
}
