// Every checked-in seed of the packing fuzz targets, fed through the same
// entry functions in the plain suite, so that a regression shows without a
// fuzz build. The entries abort on a broken promise; the seed being fed is
// named on standard error first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int PackedWalkOneInput(const uint8_t *data, size_t size);
extern "C" int DecodeFaultsOneInput(const uint8_t *data, size_t size);
extern "C" int StoredNameOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> SeedsIn(const fs::path &folder)
{
    std::vector<fs::path> seeds;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

void Replay(const fs::path &folder, int (*entry)(const uint8_t *, size_t))
{
    std::vector<fs::path> seeds = SeedsIn(folder);
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << folder;
    for (const fs::path &seed : seeds) {
        std::fprintf(stderr, "replaying %s\n", seed.c_str());
        std::string bytes = ReadAll(seed);
        entry(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

const fs::path kCorpus = TESSEL_CORPUS_DIR;

}  // namespace

TEST(SeedReplay, PackedWalkSeedsKeepEveryPromise)
{
    Replay(kCorpus / "packed_walk", PackedWalkOneInput);
}

TEST(SeedReplay, DecodeFaultsSeedsKeepEveryPromise)
{
    Replay(kCorpus / "decode_faults", DecodeFaultsOneInput);
}

TEST(SeedReplay, StoredNameSeedsKeepEveryPromise)
{
    Replay(kCorpus / "stored_name", StoredNameOneInput);
}

// The checked-in seeds are what the generator writes today: a change of the
// format or of the codec's stream shows here.
TEST(SeedReplay, GeneratorWritesTheCheckedInSeeds)
{
    fs::path folder = fs::temp_directory_path() / ("tessel-seeds-" + std::to_string(getpid()));
    std::string command = std::string(TESSEL_MAKE_SEEDS) + " '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char *target : {"packed_walk", "decode_faults", "stored_name"})
        for (const fs::path &seed : SeedsIn(folder / target)) {
            SCOPED_TRACE(seed.string());
            fs::path checked_in = kCorpus / target / seed.filename();
            ASSERT_TRUE(fs::exists(checked_in));
            EXPECT_EQ(ReadAll(seed), ReadAll(checked_in));
        }
    fs::remove_all(folder);
}
