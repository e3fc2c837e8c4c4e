// Hostile packed files: stored names that try to leave the folder or are
// not names at all, and sizes that lie. Each is unpacked by tessel-cli under
// a memory limit of 1 GiB in a fresh folder two levels below a root that the
// test watches: nothing may change anywhere under the root but the
// files the case expects beside the packed file, the process must end with
// status 0 or 1 and print exactly the expected lines. "list" and "test" must
// get through the same file without writing anything.
#include "LZSS.h"
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace Texts;

struct Record {
    Bytes name;
    Bytes payload;
    uint8_t compressed = 0;
    std::optional<int64_t> payload_size = std::nullopt;  // the payload's length when not set
    Bytes magic = "LZSS";
};

Bytes Le32(uint32_t value)
{
    Bytes out(4, '\0');
    for (int i = 0; i < 4; i++)
        out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// The record's bytes as they lie in a packed file.
Bytes Pack(const Record &record)
{
    Bytes field = record.name.substr(0, 256);
    field.resize(256, '\0');
    int64_t size = record.payload_size.value_or(static_cast<int64_t>(record.payload.size()));
    Bytes header = record.magic + Bytes{2, 1, static_cast<char>(record.compressed), 0, 0, 0};
    return header + field + Bytes(2, '\0') + Le32(static_cast<uint32_t>(size)) + record.payload;
}

Record Raw(Bytes name, Bytes payload = "abc") { return {std::move(name), std::move(payload)}; }

Record Compressed(Bytes name, Bytes stream) { return {std::move(name), std::move(stream), 1}; }

Record SizedRaw(int64_t size) { return {"liar", "abc", 0, size}; }

Bytes Stream(const Bytes &data)
{
    std::vector<uint8_t> out(data.size() + 4);
    uint32_t length = 0;
    Encode(out.data(), &length, reinterpret_cast<const uint8_t *>(data.data()),
           static_cast<uint32_t>(data.size()));
    return Bytes(reinterpret_cast<const char *>(out.data()), length);
}

// A stream of whole groups of eight longest matches (18 bytes each from the
// ring, which starts as spaces): the most that its length can expand to.
Bytes AllMatches(int groups, uint32_t declared)
{
    Bytes group = Bytes(1, '\0');
    for (int i = 0; i < 8; i++)
        group += Bytes("\x00\x0f", 2);
    Bytes stream = Le32(declared);
    for (int i = 0; i < groups; i++)
        stream += group;
    return stream;
}

struct HostileCase {
    std::string label;
    Bytes packed;
    int status;
    Lines lines;                           // "{in}" stands for the packed file's folder + "/"
    std::map<std::string, Bytes> created;  // beside the packed file
    std::function<void(const fs::path &inner)> prepare = nullptr;
};

const Bytes kText = TextData(5000, 7);

std::vector<HostileCase> NameCases(const std::string &outer)
{
    const Lines blanked = {kNameBlanked};
    auto wrote = [](const std::string &name) { return Lines{Written("{in}" + name)}; };
    return {
        {"dot-dot", Pack(Raw("..")), 1, blanked, {}},
        {"dot", Pack(Raw(".")), 1, blanked, {}},
        {"empty", Pack(Raw("")), 1, blanked, {}},
        {"ends in dot-dot", Pack(Raw("sub/..")), 1, blanked, {}},
        {"ends in backslash dot", Pack(Raw("sub\\.")), 1, blanked, {}},
        {"ends in a slash", Pack(Raw("sub/")), 1, blanked, {}},
        {"ends in a colon", Pack(Raw("x:")), 0, wrote("x:"), {{"x:", "abc"}}},
        {"climbing out", Pack(Raw("../../escaped")), 0, wrote("escaped"), {{"escaped", "abc"}}},
        {"absolute into the outer folder", Pack(Raw(outer + "/escaped")), 0, wrote("escaped"),
         {{"escaped", "abc"}}},
        // A folder that does not exist: a regression must not write over a real system file.
        {"absolute, system-like", Pack(Raw("/tessel-no-such-folder/etc/passwd")), 0, wrote("passwd"),
         {{"passwd", "abc"}}},
        {"backslashes", Pack(Raw("..\\..\\win.ini")), 0, wrote("win.ini"), {{"win.ini", "abc"}}},
        {"drive and backslashes", Pack(Raw("C:\\Windows\\evil.dll")), 0, wrote("evil.dll"),
         {{"evil.dll", "abc"}}},
        {"colon as part of the name", Pack(Raw("C:evil")), 0, wrote("C:evil"), {{"C:evil", "abc"}}},
        {"both separators and a colon", Pack(Raw("a\\b/c:d")), 0, wrote("c:d"), {{"c:d", "abc"}}},
        {"bytes that are not UTF-8", Pack(Raw("\xff\xfe\x80na\xc3me")), 0, wrote("\xff\xfe\x80na\xc3me"),
         {{"\xff\xfe\x80na\xc3me", "abc"}}},
        {"255 bytes", Pack(Raw(Bytes(255, 'v'))), 0, wrote(Bytes(255, 'v')), {{Bytes(255, 'v'), "abc"}}},
        {"256 bytes without a NUL", Pack(Raw(Bytes(256, 'w'))), 1,
         Skipped(CannotOpen("{in}" + Bytes(256, 'w'))), {}},
        {"the packed file's own name, then another record",
         Pack(Compressed("hostile.lmf", Stream(kText))) + Pack(Raw("after.txt")), 0,
         [&] {
             Lines lines = wrote("hostile.lmf");
             Append(lines, wrote("after.txt"));
             return lines;
         }(),
         {{"hostile.lmf", kText}, {"after.txt", "abc"}}},
        {"a symbolic link to a file outside", Pack(Raw("link.txt")), 0, wrote("link.txt"),
         {{"link.txt", "abc"}},
         [](const fs::path &inner) {
             WriteBytes(inner.parent_path() / "victim", "victim contents");
             fs::create_symlink("../victim", inner / "link.txt");
         }},
        {"a folder", Pack(Raw("subdir")), 1, Skipped(CannotOpen("{in}subdir")), {},
         [](const fs::path &inner) {
             fs::create_directory(inner / "subdir");
             WriteBytes(inner / "subdir" / "kept", "kept");
         }},
    };
}

std::vector<HostileCase> SizeCases()
{
    const Lines unreadable = Skipped(CannotRead("{packed}"));
    const Lines failed = {kDecodeFailed};
    const Bytes stream = Stream(kText);
    const Bytes good = Pack(Compressed("good.txt", stream));
    const Lines wrote_good = {Written("{in}good.txt")};
    auto then = [](Lines first, const Lines &more) {
        Append(first, more);
        return first;
    };
    return {
        {"size -1", Pack(SizedRaw(-1)), 1, unreadable, {}},
        {"size -2^31", Pack(SizedRaw(INT32_MIN)), 1, unreadable, {}},
        {"size one past the end", Pack(SizedRaw(4)), 1, unreadable, {}},
        {"size 1 GiB on 3 bytes", Pack(SizedRaw(1 << 30)), 1, unreadable, {}},
        {"size 2^31-1 on 3 bytes", Pack(SizedRaw(INT32_MAX)), 1, unreadable, {}},
        {"compressed, no payload", Pack(Compressed("r", "")), 1, {SizeZeroAt(272), kDecodeFailed}, {}},
        {"compressed, 3 bytes", Pack(Compressed("r", Bytes("\3\0\0", 3))), 1, failed, {}},
        {"declares 4 GiB - 1 on 8 bytes", Pack(Compressed("r", Le32(0xffffffff) + "\xff""ABC")), 1, failed, {}},
        {"declares 2 GiB on 8 bytes", Pack(Compressed("r", Le32(0x80000000) + "\xff""ABC")), 1, failed, {}},
        {"declares 1 GiB on 21 bytes", Pack(Compressed("r", AllMatches(1, 1 << 30))), 1, failed, {}},
        {"declares one byte more than it can expand to",
         Pack(Compressed("r", AllMatches(1000, 144000 + 1))), 1, failed, {}},
        {"declares exactly what it expands to", Pack(Compressed("spaces", AllMatches(1000, 144000))), 0,
         {Written("{in}spaces")}, {{"spaces", Bytes(144000, ' ')}}},
        {"declares less than it decodes to",
         Pack(Compressed("r", Le32(static_cast<uint32_t>(kText.size() - 1)) + stream.substr(4))), 1, failed, {}},
        {"cut short", Pack(Compressed("r", stream.substr(0, stream.size() - 7))), 1, failed, {}},
        {"a good record, then size -1", good + Pack(SizedRaw(-1)), 1, then(wrote_good, unreadable),
         {{"good.txt", kText}}},
        {"a good record, then a stream that lies", good + Pack(Compressed("r", AllMatches(2, 1000))), 1,
         then(wrote_good, failed), {{"good.txt", kText}}},
        {"a good record, then 4 stray bytes", good + "\1\2\3\4", 0, wrote_good, {{"good.txt", kText}}},
        {"a good record, then 5 stray bytes", good + "\1\2\3\4\5", 1, then(wrote_good, unreadable),
         {{"good.txt", kText}}},
        {"a good record, then a damaged magic", good + Pack({"r", "abc", 0, std::nullopt, "LZSs"}), 1,
         then(wrote_good, {kNoHeader, PositionAt(good.size())}),
         {{"good.txt", kText}}},
    };
}

std::string Fill(std::string line, const std::string &in, const std::string &packed)
{
    for (auto [mark, text] : {std::pair{"{in}", in}, std::pair{"{packed}", packed}})
        for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + text.size()))
            line.replace(at, std::string(mark).size(), text);
    return line;
}

void RunCase(const HostileCase &hostile, const TempFolder &root, const fs::path &outer)
{
    SCOPED_TRACE(hostile.label);
    fs::path inner = outer / "inner";
    fs::create_directories(inner);
    std::string packed = (inner / "hostile.lmf").string();
    WriteBytes(packed, hostile.packed);
    if (hostile.prepare)
        hostile.prepare(inner);
    Snapshot before = TakeSnapshot(root.Path());

    for (const char *look : {"list", "test"}) {
        RunResult run = RunCli({look, packed}, OneGibOfMemory());
        EXPECT_TRUE(run.exited && (run.exit_status == 0 || run.exit_status == 1)) << look << ": " << run.Describe();
    }
    EXPECT_EQ(Differences(before, TakeSnapshot(root.Path())), "") << "list and test wrote";

    RunResult run = RunCli({"decode", packed}, OneGibOfMemory());
    Lines expected;
    for (const std::string &line : hostile.lines)
        expected.push_back(Fill(line, inner.string() + "/", packed));
    EXPECT_TRUE(LogHas(run.Lines(), expected)) << run.Describe();
    EXPECT_TRUE(run.exited) << run.Describe();
    EXPECT_EQ(run.exit_status, hostile.status) << run.Describe();

    Snapshot after = before;
    std::string inner_name = inner.lexically_relative(root.Path()).string();
    for (const auto &[name, contents] : hostile.created)
        after[inner_name + "/" + name] = contents;
    EXPECT_EQ(Differences(after, TakeSnapshot(root.Path())), "");
}

// Runs every case in the same place, emptied between them, so that a name
// of a case can point at the watched folders.
void RunAll(const std::function<std::vector<HostileCase>(const std::string &outer)> &cases)
{
    TempFolder root;
    fs::path outer = root.Path() / "outer";
    for (const HostileCase &hostile : cases(outer.string())) {
        fs::remove_all(outer);
        RunCase(hostile, root, outer);
    }
}

}  // namespace

TEST(HostileFiles, StoredNamesNeverLeaveThePackedFilesFolder)
{
    RunAll(NameCases);
}

TEST(HostileFiles, LyingSizesAreRefusedBeforeAnythingIsAllocated)
{
    RunAll([](const std::string &) { return SizeCases(); });
}

// An input that cannot be held beside its output in 1 GiB of address
// space: the map of its packed file, or else its output buffer, fails.
constexpr uint64_t kSparseInput = uint64_t{700} << 20;

// Sizes that are honest about the file but too large for the memory there
// is: a sparse packed file whose one raw record claims 2 GiB - 1 bytes that
// are really there, and a large sparse input. Under 1 GiB of memory neither
// can be held; each is one clear line and "* skipping this file !", and the
// batch goes on with the next file.
TEST(HostileFiles, WhatDoesNotFitInMemoryIsSkippedAndTheBatchGoesOn)
{
#ifdef TESSEL_SANITIZED
    // There each allocation is limited instead of the address space, and
    // the files, which are mapped, need no allocation to be packed.
    GTEST_SKIP() << "the sanitizers limit allocations only; these files are mapped";
#endif
    RunOptions limits = OneGibOfMemory();
    TempFolder work;
    // The sparse files in a folder of their own, watched by name and size
    // only: reading them whole would take long.
    fs::create_directory(work.Path() / "large");
    const std::string packed = work / "large/huge.lmf", image = work / "large/sparse.img";
    Record huge = Raw("huge.bin", "");
    huge.payload_size = INT32_MAX;
    WriteBytes(packed, Pack(huge));
    fs::resize_file(packed, 272 + uint64_t{INT32_MAX});
    WriteBytes(image, "");
    fs::resize_file(image, kSparseInput);
    fs::create_directory(work.Path() / "small");
    WriteBytes(work / "small/small.LZS", Pack(Raw("small.txt")));
    WriteBytes(work / "small/small.txt.in", "abc");
    Snapshot before = TakeSnapshot(work.Path() / "small");

    RunResult decode = RunCli({"decode", packed, work / "small/small.LZS"}, limits);
    Lines expected = Skipped(NoMemory(packed));
    expected.push_back(Written(work / "small/small.txt"));
    EXPECT_TRUE(LogHas(decode.Lines(), expected)) << decode.Describe();
    EXPECT_EQ(decode.exit_status, 1);

    RunResult encode = RunCli({"encode", image, work / "small/small.txt.in"}, limits);
    expected = Skipped(NoMemory(image));
    expected.push_back(Written(work / "small/small.txt.LZS"));
    EXPECT_TRUE(LogHas(encode.Lines(), expected)) << encode.Describe();
    EXPECT_EQ(encode.exit_status, 1);

    before["small.txt"] = "abc";
    before["small.txt.LZS"] = ReadBytes(work / "small/small.txt.LZS");
    EXPECT_EQ(Differences(before, TakeSnapshot(work.Path() / "small")), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(work.Path() / "large"), {}), 2);
    EXPECT_EQ(fs::file_size(packed), 272 + uint64_t{INT32_MAX});
    EXPECT_EQ(fs::file_size(image), kSparseInput);
}
