// The Windows LZSS.DLL against the plain reference coder in one process
// under Wine, file by file and repeat by repeat, so that both see the same
// load. Run by tessel-bench's windows section (bench/windows_section.cpp):
//
//   lzss_windows_bench.exe REPEATS SAMPLE
//
// SAMPLE holds the files one after another, each as a 32-bit little-endian
// length and its bytes. Prints one line:
//   encode <ratio>x, decode <ratio>x, streams identical|DIFFER
// where a ratio is the reference's time over the library's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "LZSS.h"
#include "plain_lzss.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Pointers to the two library functions, filled in by Bind. Their types come from the declarations
// in LZSS.h, so a changed signature there carries over to the calls below.
struct Library {
    decltype(&::Encode) encode;
    decltype(&::Decode) decode;
};

template <class Fn>
bool Bind(HMODULE module, Fn &entry, const char *name)
{
    // GetProcAddress returns a generic function pointer; the step through void * avoids the
    // warning that a direct cast between function types can draw. A name the module does not
    // export gives nullptr, and so false.
    entry = reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    return entry != nullptr;
}

std::vector<Bytes> ReadSample(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes all{std::istreambuf_iterator<char>(in), {}};
    std::vector<Bytes> files;
    for (size_t at = 0; at + 4 <= all.size();) {
        // The bytes 05 01 00 00 give 5 + 256 = 261. The top byte is widened to unsigned before its
        // shift, since as an int a value of 128 or more would run into the sign bit.
        uint32_t length = all[at] | all[at + 1] << 8 | all[at + 2] << 16 | uint32_t(all[at + 3]) << 24;
        at += 4;
        // Cut to the bytes that are left, so a sample that ends early gives a shorter last file
        // and no read past the end.
        length = uint32_t(std::min<size_t>(length, all.size() - at));
        files.emplace_back(all.begin() + at, all.begin() + at + length);
        at += length;
    }
    return files;
}

template <class Fn>
double Seconds(Fn &&fn)
{
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds spent by one coder, used both for the best times of a single file and for the sums over
// the files.
struct Side {
    double encode = 0, decode = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lzss_windows_bench REPEATS SAMPLE\n");
        return 2;
    }
    // atoi gives 0 for text that is no number. At least one repeat must run, or the 1e30 starting
    // values would end up in the sums.
    const int repeats = std::max(1, std::atoi(argv[1]));
    const std::vector<Bytes> files = ReadSample(argv[2]);
    HMODULE module = LoadLibraryA("LZSS.DLL");
    Library lib{};
    // The tests stop at the first failure, so Bind is not called with a null module.
    if (module == nullptr || !Bind(module, lib.encode, "Encode") || !Bind(module, lib.decode, "Decode")) {
        std::fprintf(stderr, "LZSS.DLL is not to be loaded\n");
        return 1;
    }
    PlainLzss oracle;
    Side library_side, oracle_side;
    bool identical = true;
    Bytes library_stream, oracle_stream, unpacked;
    for (const Bytes &src : files) {
        const uint32_t n = uint32_t(src.size());
        // Larger than any real time, so the first measurement replaces it.
        Side library_best{1e30, 1e30}, oracle_best{1e30, 1e30};
        uint32_t library_len = 0, oracle_len = 0;
        for (int repeat = 0; repeat < repeats; repeat++) {
            // Both buffers are refilled before the clock starts, which keeps this work out of the
            // times and clears what the previous repeat wrote.
            library_stream.assign(n + 4, 0);
            oracle_stream.assign(n + 4, 0);
            library_best.encode = std::min(library_best.encode, Seconds([&] {
                library_len = 0;
                lib.encode(library_stream.data(), &library_len, src.data(), n);
            }));
            oracle_best.encode = std::min(oracle_best.encode, Seconds([&] {
                oracle_len = 0;
                oracle.Encode(oracle_stream.data(), &oracle_len, src.data(), n);
            }));
            // Lengths are compared first; the bytes are looked at only when both streams are
            // equally long.
            if (library_len != oracle_len ||
                !std::equal(library_stream.begin(), library_stream.begin() + library_len, oracle_stream.begin()))
                identical = false;
            if (library_len == 0)
                continue;  // stored as it is, as the packer would
            uint32_t out_len = 0;
            unpacked.assign(n, 0);
            library_best.decode = std::min(library_best.decode, Seconds([&] {
                lib.decode(unpacked.data(), &out_len, library_stream.data(), library_len);
            }));
            // A failed round trip through the library also counts as DIFFER, even when the two
            // streams match.
            identical = identical && unpacked == src;
            unpacked.assign(n, 0);
            oracle_best.decode = std::min(oracle_best.decode, Seconds([&] {
                oracle.Decode(unpacked.data(), &out_len, oracle_stream.data(), oracle_len);
            }));
        }
        library_side.encode += library_best.encode;
        oracle_side.encode += oracle_best.encode;
        // A file without a stream was never decoded and still has 1e30 as its best decode time,
        // which would swamp the sums.
        if (library_len != 0) {
            library_side.decode += library_best.decode;
            oracle_side.decode += oracle_best.decode;
        }
    }
    // The sums are divided, so slow files weigh most: 1 s and 9 s for the reference against 1 s
    // and 3 s for the library print 10 / 4 = 2.50x.
    std::printf("encode %.2fx, decode %.2fx, streams %s\n", oracle_side.encode / library_side.encode,
                oracle_side.decode / library_side.decode, identical ? "identical" : "DIFFER");
    FreeLibrary(module);
    return 0;
}
