// Lists what LZSS.DLL gives for one fixed sequence of calls: for every
// Encode and Decode, its result length and a digest of the bytes it wrote,
// one line each. Built for Linux and for Windows from this one source;
// windows/compare-listings.sh runs both and compares the listings, so that
// the Windows build is held to the Linux build's streams byte for byte:
// with 1, 2, 3 and 8 threads, with small segments that make the workers'
// trees differ, on inputs too short to ignore what earlier calls left in
// the ring, and on a large input under the default plan.
#include "fresh_library.h"
#include "test_data.h"

#ifdef _WIN32
#include "posix_environment.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t Digest(const uint8_t *bytes, size_t size)
{
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

struct Input {
    std::string name;
    std::string data;
};

std::vector<Input> Sequence()
{
    std::vector<Input> inputs = {
        {"text 120000", TextData(120000, 3)},
        {"runs 100000", RunsData(100000, 4)},
        {"two symbols 80000", TwoSymbolData(80000, 5)},
        {"period 4096", PeriodicData(70000, 4096, 7)},
        {"noise 60000", NoiseData(60000, 11)},
        {"text then noise", TextData(20000, 12) + NoiseData(60000, 12)},
    };
    // Short inputs after each other: their codes read the ring's leftovers.
    for (uint32_t size : {1, 5, 17, 20, 34, 35, 36})
        inputs.push_back({"text " + std::to_string(size), TextData(size, size)});
    for (uint32_t size : {3, 18, 30})
        inputs.push_back({"runs " + std::to_string(size), RunsData(size, size)});
    inputs.push_back({"large mixed", TextData(3 << 20, 13) + RunsData(1 << 20, 13) + NoiseData(1 << 19, 13)});
    return inputs;
}

void ListCalls(FreshLibrary &lib, const std::vector<Input> &inputs)
{
    for (const Input &input : inputs) {
        const Bytes src(input.data.begin(), input.data.end());
        const uint32_t n = uint32_t(src.size());
        Bytes stream(n + 4);
        uint32_t length = 0;
        lib.Encode(stream.data(), &length, src.data(), n);
        std::printf("encode %-18s %8u %016llx count %d\n", input.name.c_str(), length,
                    (unsigned long long)Digest(stream.data(), length), lib.GetProgressCount());
        if (length == 0)
            continue;
        Bytes out(n);
        uint32_t produced = lib.Decode(out.data(), &length, stream.data(), length);
        std::printf("decode %-18s %8u %016llx count %d\n", input.name.c_str(), produced,
                    (unsigned long long)Digest(out.data(), produced), lib.GetProgressCount());
    }
}

}  // namespace

int main()
{
    const std::vector<Input> inputs = Sequence();
    for (const char *threads : {"1", "2", "3", "8"}) {
        setenv("LZSS_THREADS", threads, 1);
        for (const char *split : {"35,3000,5000,256", "35,700,4200,64", ""}) {
            if (*split != '\0')
                setenv("LZSS_SPLIT", split, 1);
            else
                unsetenv("LZSS_SPLIT");
            std::printf("== LZSS_THREADS=%s LZSS_SPLIT=%s\n", threads, split);
            FreshLibrary lib;
            ListCalls(lib, inputs);
        }
    }
    return 0;
}
