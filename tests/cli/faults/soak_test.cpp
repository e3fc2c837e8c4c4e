// The soak: a batch of 2,000 files of mixed sizes and kinds packed in single
// mode and in merge mode, both unpacked again and compared byte for byte
// with the originals; and one file of 200 MiB packed and unpacked.
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace {

// Names and contents are pure functions of an index, so the tests regenerate the expected bytes
// when they compare instead of keeping copies. The batch test packs the same inputs in both modes,
// checks the two results against each other, then moves them to separate folders and unpacks them
// there. The large-file test works block by block, so the test itself never holds the whole file
// in memory.
constexpr int kFiles = 2000;

std::string NameOf(int i)
{
    // The suffixes cover a plain, a double and a missing extension. The number alone keeps names
    // distinct, which matters because packing drops the suffix.
    static const char *extensions[] = {".txt", ".tar.gz", "", ".dat"};
    char name[32];
    std::snprintf(name, sizeof name, "f%04d%s", i, extensions[i % 4]);
    return name;
}

std::string PackedNameOf(int i)
{
    // Only the last extension is replaced: f0001.tar.gz gives f0001.tar.LZS, while f0002, having
    // none, gives f0002.LZS.
    std::string name = NameOf(i);
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".LZS";
}

// Mostly small files, some of tens of KiB, a few of hundreds; text, noise,
// runs, one repeated byte, and text and noise mixed.
Bytes ContentsOf(int i)
{
    // The multiplication wraps modulo 2^32 and spreads neighbouring indexes over distant seeds.
    // The order of the draws (bucket, size, seed) is part of the result, so changing it changes
    // every file.
    std::mt19937 random(static_cast<uint32_t>(i) * 2654435761u);
    int bucket = static_cast<int>(random() % 100);
    // Of the hundred buckets, 35 give 0 to 511 bytes, empty files included, 40 give 512 to 16895,
    // 20 give 16 KiB to just under 128 KiB, and 5 give 128 KiB to just under 512 KiB.
    size_t size = bucket < 35 ? random() % 512
                  : bucket < 75 ? 512 + random() % (16 << 10)
                  : bucket < 95 ? (16 << 10) + random() % (112 << 10)
                                : (128 << 10) + random() % (384 << 10);
    uint32_t seed = random();
    // Five kinds against the four suffixes of NameOf: the two cycles share no factor, so each kind
    // meets each suffix within 20 files.
    switch (i % 5) {
    case 0: return TextData(size, seed);
    case 1: return NoiseData(size, seed);
    case 2: return RunsData(size, seed);
    case 3: return Bytes(size, static_cast<char>(seed));
    // Subtracting keeps the odd byte: a size of 5 becomes 2 bytes of text and 3 of noise.
    default: return TextData(size / 2, seed) + NoiseData(size - size / 2, seed);
    }
}

// The files the run reports as written.
long CountWritten(const RunResult &run)
{
    const Lines lines = run.Lines();
    return std::count_if(lines.begin(), lines.end(), Texts::IsWritten);
}

// Renames every listed file into the folder.
void MoveInto(const fs::path &folder, const std::vector<std::string> &paths)
{
    fs::create_directories(folder);
    for (const std::string &path : paths)
        fs::rename(path, folder / fs::path(path).filename());
}

TEST(Soak, TwoThousandFilesSurviveSingleAndMergeMode)
{
    TempFolder work;
    fs::create_directory(work.Path() / "src");
    std::vector<std::string> inputs, packed;
    uint64_t bytes = 0;
    for (int i = 0; i < kFiles; i++) {
        Bytes contents = ContentsOf(i);
        bytes += contents.size();
        inputs.push_back(work / ("src/" + NameOf(i)));
        // Kept parallel to inputs, because the comparison with the merged file depends on list
        // order.
        packed.push_back(work / ("src/" + PackedNameOf(i)));
        WriteBytes(inputs.back(), contents);
    }

    std::vector<std::string> merge = {"encode", "--merge", work / "all.lmf"};
    merge.insert(merge.end(), inputs.begin(), inputs.end());
    RunResult merged = RunCli(merge);
    ASSERT_EQ(merged.exit_status, 0) << merged.errors;
    EXPECT_EQ(CountWritten(merged), kFiles);

    std::vector<std::string> single = {"encode"};
    single.insert(single.end(), inputs.begin(), inputs.end());
    RunResult singles = RunCli(single);
    ASSERT_EQ(singles.exit_status, 0) << singles.errors;
    EXPECT_EQ(CountWritten(singles), kFiles);
    EXPECT_EQ(CountLines(singles.Lines(), Texts::kRatioZero), CountLines(merged.Lines(), Texts::kRatioZero));

    // The merged file is the single packed files end to end, in list order.
    Bytes concatenated;
    for (const std::string &path : packed)
        concatenated += ReadBytes(path);
    // A plain boolean check, so a mismatch does not print the whole contents.
    EXPECT_TRUE(ReadBytes(work / "all.lmf") == concatenated);

    // Moving the packed files out of src keeps decoding away from the originals, and two folders
    // keep the equally named outputs of both modes from overwriting each other.
    MoveInto(work.Path() / "singles", packed);
    MoveInto(work.Path() / "merged", {work / "all.lmf"});
    std::vector<std::string> decode = {"decode"};
    for (int i = 0; i < kFiles; i++)
        decode.push_back(work / ("singles/" + PackedNameOf(i)));
    decode.push_back(work / "merged/all.lmf");
    RunResult unpacked = RunCli(decode);
    ASSERT_EQ(unpacked.exit_status, 0) << unpacked.errors;
    EXPECT_EQ(CountWritten(unpacked), 2 * kFiles);

    int compared = 0;
    for (const char *folder : {"singles", "merged"})
        for (int i = 0; i < kFiles; i++) {
            bool same = ReadBytes(work / (std::string(folder) + "/" + NameOf(i))) == ContentsOf(i);
            EXPECT_TRUE(same) << folder << "/" << NameOf(i);
            compared += same;
        }
    // Nothing but the unpacked files beside the packed ones: no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.Path() / "singles"), {}), 2 * kFiles);
    // The merged folder holds 2000 unpacked files plus all.lmf itself, 2001 entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.Path() / "merged"), {}), kFiles + 1);
    std::printf("soak: %d files, %llu bytes, packed twice, %d unpacked files identical\n", kFiles,
                static_cast<unsigned long long>(bytes), compared);
    RecordProperty("files_identical", compared);
}

constexpr size_t kBlock = 1 << 20;
constexpr int kBigBlocks = 200;

// Block i of the 200 MiB file: three of four blocks compress, one is noise.
Bytes BigBlock(int i)
{
    // Each block depends on its index alone, so any one can be rebuilt without those before it.
    uint32_t seed = static_cast<uint32_t>(1000 + i);
    switch (i % 4) {
    case 0: return TextData(kBlock, seed);
    case 1: return RunsData(kBlock, seed);
    case 2: return NoiseData(kBlock, seed);
    default: return TextData(kBlock / 2, seed) + RunsData(kBlock / 2, seed);
    }
}

TEST(Soak, FileOf200MiBSurvivesPackingAndUnpacking)
{
    TempFolder work;
    {
        // The inner scope closes the stream, flushing the last bytes before the program reads the
        // file.
        std::ofstream out(work / "big.img", std::ios::binary);
        for (int i = 0; i < kBigBlocks; i++) {
            Bytes block = BigBlock(i);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        ASSERT_TRUE(out.good());
    }
    RunResult packed = RunCli({"encode", work / "big.img"});
    ASSERT_EQ(packed.exit_status, 0) << packed.Describe();
    ASSERT_TRUE(LogHas(packed.Lines(), {Texts::Written(work / "big.LZS")}));
    // Without the original, the file compared below can only come from decoding.
    fs::remove(work / "big.img");
    uint64_t packed_size = fs::file_size(work / "big.LZS");
    EXPECT_LT(packed_size, uint64_t{kBigBlocks} * kBlock);

    RunResult unpacked = RunCli({"decode", work / "big.LZS"});
    ASSERT_EQ(unpacked.exit_status, 0) << unpacked.Describe();
    // The loop below reads exactly 200 blocks and would not notice extra bytes at the end, so the
    // size is checked first.
    ASSERT_EQ(fs::file_size(work / "big.img"), uint64_t{kBigBlocks} * kBlock);
    std::ifstream in(work / "big.img", std::ios::binary);
    Bytes block(kBlock, '\0');
    int identical = 0;
    for (int i = 0; i < kBigBlocks; i++) {
        in.read(block.data(), static_cast<std::streamsize>(kBlock));
        // A short read sets the fail bit and counts as a mismatch, as do all later blocks; reading
        // the last full block exactly leaves the stream good.
        bool same = in.good() && block == BigBlock(i);
        EXPECT_TRUE(same) << "block " << i;
        identical += same;
    }
    std::printf("soak: 200 MiB file packed to %llu bytes, %d of %d MiB identical after unpacking\n",
                static_cast<unsigned long long>(packed_size), identical, kBigBlocks);
}

}  // namespace
