// The codec side by side: LZSS.DLL through its exports, the plain reference
// coder, and zlib at level 6, over the same files in one run.
#include "bench_context.h"

#include "LZSS.h"
#include "plain_lzss.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

struct Totals {
    double encode_seconds = 0;
    double decode_seconds = 0;
    uint64_t packed_bytes = 0;
    bool identical = true;
};

struct CodecUnderTest {
    const char *name;
    // Packs src into dst (capacity src size + 4 or compressBound), returns the length; 0 = stored.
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

const CodecUnderTest kCodecs[] = {
    {"LZSS.DLL", LibraryEncode, LibraryDecode},
    {"plain reference", OracleEncode, OracleDecode},
    {"zlib -6", ZlibEncode, ZlibDecode},
};
constexpr int kCodecCount = sizeof kCodecs / sizeof *kCodecs;

// Times every codec on each file in turn, repeat by repeat, so that a
// change in the machine's load touches all of them alike and the ratios hold.
void MeasureSideBySide(const BenchContext &context, Totals (&totals)[kCodecCount])
{
    std::vector<uint8_t> packed, unpacked;
    for (const BenchFile &file : context.files) {
        const std::vector<uint8_t> &src = file.bytes;
        double encode_best[kCodecCount], decode_best[kCodecCount];
        size_t len[kCodecCount] = {};
        std::vector<uint8_t> lzss_stream;
        for (int c = 0; c < kCodecCount; c++)
            encode_best[c] = decode_best[c] = 1e30;
        for (int repeat = 0; repeat < context.repeats; repeat++) {
            for (int c = 0; c < kCodecCount; c++) {
                encode_best[c] = std::min(encode_best[c],
                                          BestSeconds(1, [&] { len[c] = kCodecs[c].encode(packed, src); }));
                if (c < 2 && repeat == 0) {  // the library and the reference give the same streams
                    std::vector<uint8_t> stream(packed.begin(), packed.begin() + len[c]);
                    if (c == 0)
                        lzss_stream = std::move(stream);
                    else if (stream != lzss_stream)
                        totals[0].identical = totals[1].identical = false;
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

}  // namespace

void RunCodecSection(const BenchContext &context)
{
    // The encoder may spread a large input over several threads; this section
    // measures it on one, against the one-threaded reference.
    setenv("LZSS_THREADS", "1", 1);
    uint64_t input_bytes = 0;
    for (const BenchFile &file : context.files)
        input_bytes += file.bytes.size();
    double mb = input_bytes / 1e6;

    std::printf("\n== codec: %.1f MB in %zu files, best of %d, one thread (LZSS_THREADS=1) ==\n", mb,
                context.files.size(), context.repeats);
    std::printf("%-16s %10s %10s %8s %s\n", "codec", "enc MB/s", "dec MB/s", "ratio", "round trip");

    Totals results[kCodecCount];
    MeasureSideBySide(context, results);
    for (int i = 0; i < kCodecCount; i++)
        std::printf("%-16s %10.1f %10.1f %8.3f %s\n", kCodecs[i].name, mb / results[i].encode_seconds,
                    mb / results[i].decode_seconds, double(results[i].packed_bytes) / input_bytes,
                    results[i].identical ? "identical" : "DIFFERS");
    std::printf("LZSS.DLL against the plain reference: encode on one thread %.2fx (target 3.0x), "
                "decode %.2fx (target 2.5x), streams %s\n",
                results[1].encode_seconds / results[0].encode_seconds,
                results[1].decode_seconds / results[0].decode_seconds,
                results[0].identical && results[1].identical ? "identical" : "DIFFER");
}
