// The codec side by side: LZSS.DLL through its exports, the plain reference
// coder, and zlib at level 6, over the same files in one run.
#include "bench_context.h"

#include "LZSS.h"
#include "plain_lzss.h"

#include <cstdio>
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

Totals Measure(const CodecUnderTest &codec, const BenchContext &context,
               std::vector<std::vector<uint8_t>> *streams)
{
    Totals totals;
    std::vector<uint8_t> packed, unpacked;
    for (size_t i = 0; i < context.files.size(); i++) {
        const std::vector<uint8_t> &src = context.files[i].bytes;
        size_t len = 0;
        totals.encode_seconds += BestSeconds(context.repeats, [&] { len = codec.encode(packed, src); });
        if (len == 0) {  // stored as it is, as the packer would
            totals.packed_bytes += src.size();
            continue;
        }
        totals.packed_bytes += len;
        unpacked.assign(src.size(), 0);
        totals.decode_seconds +=
            BestSeconds(context.repeats, [&] { codec.decode(unpacked, packed, len); });
        if (unpacked != src)
            totals.identical = false;
        if (streams) {
            std::vector<uint8_t> stream(packed.begin(), packed.begin() + len);
            if ((*streams)[i].empty())
                (*streams)[i] = std::move(stream);
            else if ((*streams)[i] != stream)
                totals.identical = false;
        }
    }
    return totals;
}

}  // namespace

void RunCodecSection(const BenchContext &context)
{
    uint64_t input_bytes = 0;
    for (const BenchFile &file : context.files)
        input_bytes += file.bytes.size();
    double mb = input_bytes / 1e6;

    std::printf("\n== codec: %.1f MB in %zu files, best of %d ==\n", mb, context.files.size(),
                context.repeats);
    std::printf("%-16s %10s %10s %8s %s\n", "codec", "enc MB/s", "dec MB/s", "ratio", "round trip");

    std::vector<std::vector<uint8_t>> lzss_streams(context.files.size());
    Totals results[3];
    for (int i = 0; i < 3; i++) {
        bool is_lzss = i < 2;  // the library and the reference must give the same streams
        results[i] = Measure(kCodecs[i], context, is_lzss ? &lzss_streams : nullptr);
        std::printf("%-16s %10.1f %10.1f %8.3f %s\n", kCodecs[i].name, mb / results[i].encode_seconds,
                    mb / results[i].decode_seconds, double(results[i].packed_bytes) / input_bytes,
                    results[i].identical ? "identical" : "DIFFERS");
    }
    std::printf("LZSS.DLL against the plain reference: encode %.2fx (target 1.25x), "
                "decode %.2fx (target 2.5x), streams %s\n",
                results[1].encode_seconds / results[0].encode_seconds,
                results[1].decode_seconds / results[0].decode_seconds,
                results[0].identical && results[1].identical ? "identical" : "DIFFER");
}
