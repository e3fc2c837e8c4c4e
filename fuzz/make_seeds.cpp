// Writes the seed corpora of the packing fuzz targets: packed files built
// byte by byte from the record layout, with payloads from the codec, for
// packed_walk; raw 256-byte name fields for stored_name.
//
//   make_seeds FOLDER     writes FOLDER/packed_walk/* and FOLDER/stored_name/*
//
// The data is generated from fixed seeds, so every run writes the same files.
#include "LZSS.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::string;

namespace {

// The low byte comes first whatever the host's byte order: 2999, which is 0x0BB7, becomes B7 0B 00
// 00.
Bytes Le32(uint32_t value)
{
    Bytes out(4, '\0');
    for (int i = 0; i < 4; i++)
        out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// The defaults describe a well-formed compressed record and each setter returns the header itself,
// so a seed can spoil one field in a single expression and keep the rest valid.
struct Header {
    explicit Header(Bytes stored_name) : name(std::move(stored_name)) {}
    Header &Compressed(uint8_t flag) { compressed = flag; return *this; }
    Header &Version(uint8_t number) { version = number; return *this; }
    Header &Magic(Bytes text) { magic = std::move(text); return *this; }
    Header &PayloadSize(int32_t size) { payload_size = size; return *this; }

    Bytes name;  // up to 256 bytes, NUL-padded into the field
    uint8_t compressed = 1;
    uint8_t version = 2;
    Bytes magic = "LZSS";
    // Optional rather than marked by a special number, because the seeds set both 0 and -1 as real
    // values.
    std::optional<int32_t> payload_size;  // the payload's length when not set
};

// One record: magic, version, 1, compressed flag, 0, 0 0, name field,
// 0 0, payload size, then the payload.
Bytes Record(const Header &header, const Bytes &payload)
{
    // Cutting and then padding makes the field exactly 256 bytes for a name of any length. A name
    // of 256 bytes or more leaves no NUL in it.
    Bytes field = header.name.substr(0, 256);
    field.resize(256, '\0');
    // This is only what the header claims. The payload is appended whole either way, so
    // PayloadSize(-1) stores FF FF FF FF in front of an intact stream.
    int32_t size = header.payload_size.value_or(static_cast<int32_t>(payload.size()));
    // Ten bytes precede the name field, which puts the name at 10, the size at 268 and the payload
    // at 272, where ReferenceUnpack reads them. A magic shorter than four bytes is not padded and
    // would shift everything after it.
    Bytes out = header.magic.substr(0, 4);
    out += static_cast<char>(header.version);
    out += '\1';
    out += static_cast<char>(header.compressed);
    out += Bytes(3, '\0');
    out += field;
    out += Bytes(2, '\0');
    out += Le32(static_cast<uint32_t>(size));
    return out + payload;
}

Bytes Compress(const Bytes &data)
{
    // Room for the four-byte declared size and as many bytes as the input has. Only the length
    // Encode reports is kept, so a length left at 0 comes back as an empty string, which
    // PackedRecord takes as the sign to store the data raw.
    std::vector<uint8_t> stream(data.size() + 4);
    uint32_t length = 0;
    Encode(stream.data(), &length, reinterpret_cast<const uint8_t *>(data.data()),
           static_cast<uint32_t>(data.size()));
    return Bytes(reinterpret_cast<const char *>(stream.data()), length);
}

// The record the encoder makes of a file: compressed, or raw when the codec
// gives nothing.
Bytes PackedRecord(const Bytes &name, const Bytes &data)
{
    Bytes stream = Compress(data);
    if (stream.empty())
        return Record(Header(name).Compressed(0), data);
    return Record(Header(name), stream);
}

// Words are picked with a plain remainder of the generator's output, since the C++ standard fixes
// the mt19937 sequence but not the results of its distributions. Changing the word list or its
// order changes every text seed.
Bytes Text(size_t size, uint32_t seed)
{
    static const char *words[] = {"tessel ", "packs ", "files ", "into ", "records ", "\n", "of ", "LZSS "};
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size)
        out += words[random() % std::size(words)];
    // The last word may run past the wanted size, so the surplus is cut off.
    out.resize(size);
    return out;
}

Bytes Noise(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(size, '\0');
    for (char &c : out)
        c = static_cast<char>(random());
    return out;
}

// Runs of repeated bytes, as in a simple image.
Bytes Runs(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out;
    // Runs are 1 to 40 bytes of the values 0, 60, 120 or 180. A match covers at most 18 bytes, so
    // a long run takes several.
    while (out.size() < size)
        out += Bytes(1 + random() % 40, static_cast<char>(random() % 4 * 60));
    out.resize(size);
    return out;
}

// The folder must exist already, as opening the stream does not create it. A seed of the same name
// is replaced.
void WriteSeed(const fs::path &folder, const std::string &name, const Bytes &contents)
{
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failed open is caught here too, because writing to an unopened stream leaves it in the
    // failed state.
    if (!out)
        throw std::runtime_error("cannot write " + (folder / name).string());
}

void WritePackedWalkSeeds(const fs::path &folder)
{
    const Bytes report = Text(3000, 1);
    // Shared by the damaged records below, so that they differ from a good one only in the field
    // they spoil. The seeds that replace the declared size use substr(4), which throws on a stream
    // shorter than four bytes.
    const Bytes stream = Compress(report);

    // Files as the encoder writes them.
    WriteSeed(folder, "single-empty", PackedRecord("empty.txt", ""));
    WriteSeed(folder, "single-one-byte", PackedRecord("a", "x"));
    WriteSeed(folder, "single-text", PackedRecord("report.txt", report));
    WriteSeed(folder, "single-noise-raw", PackedRecord("noise.bin", Noise(600, 2)));
    WriteSeed(folder, "single-runs", PackedRecord("image.raw", Runs(5000, 3)));
    // 251 and 4 make 255 bytes, the longest name that still leaves a NUL in the field.
    WriteSeed(folder, "single-name-255", PackedRecord(Bytes(251, 'n') + ".txt", Text(200, 4)));
    WriteSeed(folder, "merged-three",
              PackedRecord("one.txt", Text(700, 5)) + PackedRecord("two.bin", Noise(90, 6)) +
                  PackedRecord("three", ""));
    WriteSeed(folder, "merged-same-name",
              PackedRecord("twice.txt", Text(400, 7)) + PackedRecord("twice.txt", Text(300, 8)));
    // The second of a name is refused before it is decoded, and the walk
    // goes on.
    WriteSeed(folder, "merged-same-name-undecodable",
              PackedRecord("twice.txt", Text(400, 7)) + Record(Header("twice.txt"), "") +
                  PackedRecord("after.txt", Text(100, 10)));
    WriteSeed(folder, "merged-own-name",
              PackedRecord("packed.lmf", Text(500, 9)) + PackedRecord("after.txt", Text(100, 10)));

    // Bytes after the last record: ignored up to 4, a further header past that.
    const Bytes single = PackedRecord("report.txt", report);
    WriteSeed(folder, "trailing-4", single + "\1\2\3\4");
    // One byte more than the walk ignores, so it looks for another header, finds fewer than 272
    // bytes and fails after writing the first record.
    WriteSeed(folder, "trailing-5", single + "\1\2\3\4\5");
    // 300 bytes are enough for a header, so here the magic check ends the walk, not the length
    // check.
    WriteSeed(folder, "trailing-no-header", single + Noise(300, 11));

    // Damaged and refused headers.
    WriteSeed(folder, "compressed-flag-2", Record(Header("report.txt").Compressed(2), stream));
    // The first record is good, so it is written before the walk fails on the second.
    WriteSeed(folder, "second-magic-damaged", single + Record(Header("next").Magic("LZSX"), stream));
    WriteSeed(folder, "wrong-version", Record(Header("report.txt").Version(1), stream));
    WriteSeed(folder, "name-blank", Record(Header(""), stream));
    WriteSeed(folder, "name-dot-dot", Record(Header(".."), stream));
    // Only report.txt, the part after the last separator, is kept as the name.
    WriteSeed(folder, "name-with-folders", Record(Header("../sub/dir/report.txt"), stream));
    WriteSeed(folder, "name-drive-backslash", Record(Header("C:\\data\\report.txt"), stream));
    // A colon is no separator, so the whole name is kept.
    WriteSeed(folder, "name-with-colons", Record(Header("log-12:30:00.txt"), stream));
    WriteSeed(folder, "name-twice", single + single);
    WriteSeed(folder, "name-256-no-nul", Record(Header(Bytes(256, 'w')), stream));

    // Lying sizes.
    WriteSeed(folder, "size-negative", Record(Header("r").PayloadSize(-1), stream));
    // Positive, so it passes the sign test and is refused for exceeding the bytes that remain.
    WriteSeed(folder, "size-past-end", Record(Header("r").PayloadSize(70000), stream));
    // A zero size passes the header checks. The record fails only in decoding, where a stream
    // needs at least four bytes for its declared size.
    WriteSeed(folder, "size-zero-compressed", Record(Header("r").PayloadSize(0), ""));
    // The length is spelled out because the literal holds NULs, at the first of which a plain
    // conversion would stop.
    WriteSeed(folder, "stream-too-short", Record(Header("r"), Bytes("\3\0\0", 3)));
    // Four bytes follow the declared size, so the reference's bound is (4 + 16) / 17 * 144 = 144,
    // and the claim is refused before any buffer of that size is made.
    WriteSeed(folder, "stream-declares-4gib", Record(Header("r"), "\xff\xff\xff\xff\xff\x41\x42\x43"));
    // The header's payload size stays true here; only the stream's own declared size is one off
    // the 3000 bytes it encodes.
    WriteSeed(folder, "stream-declares-less", Record(Header("r"), Le32(2999) + stream.substr(4)));
    WriteSeed(folder, "stream-declares-more", Record(Header("r"), Le32(3001) + stream.substr(4)));
    // The header gives the shortened length, so the damage shows only inside the stream.
    WriteSeed(folder, "stream-cut-short", Record(Header("r"), stream.substr(0, stream.size() - 5)));
}

// The kinds of file call, in the order of FileCall in MemoryFiles.h.
enum FileCall : char { kOpenExisting, kCreateBeside, kRead, kWrite, kSize, kTruncate, kClose, kReplace, kPrepareReplace };

void WriteDecodeFaultsSeeds(const fs::path &folder)
{
    const Bytes single = PackedRecord("report.txt", Text(3000, 1));
    const Bytes merged = PackedRecord("one.txt", Text(700, 5)) + PackedRecord("two.bin", Noise(90, 6)) +
                         PackedRecord("three", "");
    // The enumerators are chars, so each brace list becomes a two-byte string holding those very
    // values, a zero byte included, and not a repeated character.
    const std::pair<const char *, Bytes> faults[] = {
        {"open", {kOpenExisting, 1}},  {"size", {kSize, 1}},      {"read-1", {kRead, 1}},
        {"read-2", {kRead, 2}},        {"read-3", {kRead, 3}},    {"create-1", {kCreateBeside, 1}},
        {"create-2", {kCreateBeside, 2}}, {"write-1", {kWrite, 1}}, {"write-3", {kWrite, 3}},
        {"close-1", {kClose, 1}},      {"close-2", {kClose, 2}},  {"replace-1", {kReplace, 1}},
        {"replace-2", {kReplace, 2}},  {"prepare-1", {kPrepareReplace, 1}}, {"prepare-2", {kPrepareReplace, 2}},
    };
    // Each fault goes in front of both packed files, 15 faults giving 30 seeds. The merged file
    // lets a call fail after an earlier record is complete.
    for (const auto &[fault, call] : faults) {
        WriteSeed(folder, std::string("single-") + fault, call + single);
        WriteSeed(folder, std::string("merged-") + fault, call + merged);
    }
}

// Names are written without padding, as the target copies up to 256 bytes into a zeroed field. It
// also takes the whole input as a path for the writer's side.
void WriteStoredNameSeeds(const fs::path &folder)
{
    const std::pair<const char *, Bytes> names[] = {
        {"plain", "report.txt"},
        {"empty", ""},
        {"dot", "."},
        {"dot-dot", ".."},
        {"ends-in-dot-dot", "a/.."},
        {"climbing", "../../etc/passwd"},
        {"absolute", "/etc/passwd"},
        {"backslashes", "C:\\data\\report.txt"},
        {"drive-only", "C:evil"},
        {"trailing-slash", "dir/"},
        {"trailing-colon", "x:"},
        {"colons-inside", "log-12:30:00.txt"},
        {"colon-after-backslash", "C:\\dir\\a:b"},
        {"utf8", "r\xc3\xa9sum\xc3\xa9.txt"},
        {"not-utf8", "\xff\xfe\x80name\xc3"},
        {"nul-inside", Bytes("ab\0cd", 5)},
        {"full-no-nul", Bytes(256, 'A')},
        {"path-with-dots", "/home/user/data.old/archive.tar.gz"},
    };
    for (const auto &[seed, name] : names)
        WriteSeed(folder, seed, name);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    // Filesystem errors and WriteSeed's own both arrive here as std::exception. Seeds written
    // before the failure stay on disk.
    try {
        fs::path root = argv[1];
        // The folders must be made before any seed is written. One that already exists is no
        // error, so the program can be run again over its own output.
        fs::create_directories(root / "packed_walk");
        fs::create_directories(root / "decode_faults");
        fs::create_directories(root / "stored_name");
        WritePackedWalkSeeds(root / "packed_walk");
        WriteDecodeFaultsSeeds(root / "decode_faults");
        WriteStoredNameSeeds(root / "stored_name");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
