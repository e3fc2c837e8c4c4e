// The jobs on Windows names, over the system's own file layer in a folder
// of the test's: devices and names ending in a dot or a space refused with
// their lines, stored names kept inside the packed file's folder, and names
// stored in the ANSI code page and read back from it. The codec is a stand-in
// that stores every file raw: names are the matter here, not payloads.
#include "FixedListFrontEnd.h"
#include "PackLog.h"
#include "PackingJobs.h"
#include "TPackHeader.h"
#include "LZSSDLL.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Leaves the output length at 0: the file is stored raw.
void StoreRaw(uint8_t *, uint32_t *, const uint8_t *, uint32_t) {}
int32_t MaxEncoded(int32_t size) { return size + 4; }

const TCodecEntries kRawCodec = {nullptr, nullptr,    nullptr, StoreRaw, nullptr,
                                 nullptr, MaxEncoded, nullptr, nullptr};

class MergeFrontEnd final : public FixedListFrontEnd {
public:
    MergeFrontEnd(std::vector<std::string> items, std::string merged)
        : FixedListFrontEnd(std::move(items)), merged_(std::move(merged))
    {
    }
    bool MergeChecked() const override { return true; }
    std::string MergeFileName() const override { return merged_; }

private:
    std::string merged_;
};

fs::path FromUtf8(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class WindowsNamesJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process's id keeps the x86 and x64 runs, which share a Wine
        // prefix and may run at once, out of each other's folders.
        folder_ = fs::temp_directory_path() / ("tessel-names-" + std::to_string(GetCurrentProcessId()) + "-" +
                                               test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The path as the program has it: UTF-8, parts joined by "\".
    std::string Path(const std::string &name) const { return Utf8(folder_) + "\\" + name; }

    void Write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(FromUtf8(Path(name)), std::ios::binary) << bytes;
    }
    std::string Read(const std::string &name) const
    {
        std::ifstream file(FromUtf8(Path(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_))
            names.push_back(Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    // A packed file of raw records, each stored under the bytes given.
    std::string Packed(const std::vector<std::string> &stored_names) const
    {
        std::string contents;
        for (const std::string &stored : stored_names) {
            TPackHeader header{};
            std::memcpy(header.Magic, kPackMagic, sizeof header.Magic);
            header.Version = kPackVersion;
            header.Reserved1 = 1;
            std::memcpy(header.StoredName, stored.data(), stored.size());
            header.PayloadSize = 8;
            contents.append(reinterpret_cast<const char *>(&header), sizeof header);
            contents += "contents";
        }
        Write("in.lmf", contents);
        return Path("in.lmf");
    }

    Lines Encode(const std::vector<std::string> &items)
    {
        FixedListFrontEnd window(items);
        CountedEncodeBatch(window, kRawCodec, SystemFileAccess());
        return window.log;
    }
    Lines Decode(const std::string &packed)
    {
        FixedListFrontEnd window({packed});
        CountedDecodeBatch(window, kRawCodec, SystemFileAccess());
        return window.log;
    }

    fs::path folder_;
};

bool InCodePage1252()
{
    return GetACP() == 1252;
}

}  // namespace

// Nothing is opened for them: a device would be read from, and a name
// ending in a dot or a space opens another file.
TEST_F(WindowsNamesJob, InputsThatCannotBeFilesOrStoredAreRefusedBeforeOpening)
{
    const std::pair<const char *, std::string (*)(const std::string &)> cases[] = {
        {"nul.txt", PackLog::DeviceName},
        {"COM1.tar.gz", PackLog::DeviceName},
        {"Con", PackLog::DeviceName},
        {"report.", PackLog::EndsInDotOrSpace},
        {"report ", PackLog::EndsInDotOrSpace},
        {"smile\xF0\x9F\x98\x80.txt", PackLog::OutsideCodePage},  // in no ANSI code page
    };
    for (const auto &[name, line] : cases) {
        const std::string input = Path(name);
        EXPECT_EQ(Encode({input}), (Lines{line(input), PackLog::kSkipping})) << name;
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(WindowsNamesJob, MergedFileNamedLikeADeviceIsNotMade)
{
    Write("a.txt", "aaaa");
    MergeFrontEnd window({Path("a.txt")}, Path("NUL.lmf"));
    CountedEncodeBatch(window, kRawCodec, SystemFileAccess());
    EXPECT_EQ(window.log, (Lines{PackLog::DeviceName(Path("NUL.lmf")), PackLog::kSkipping,
                                 PackLog::kRatioZero, PackLog::CannotWrite(Path("NUL.lmf")), PackLog::kSkipping}));
    EXPECT_EQ(Entries(), Lines{"a.txt"});
}

// The file system takes "Report.txt" and "report.txt" for one file.
TEST_F(WindowsNamesJob, MergedNamesThatDifferInCaseOnlyAreOneName)
{
    fs::create_directories(folder_ / "one");
    fs::create_directories(folder_ / "two");
    Write("one\\Report.txt", "first");
    Write("two\\report.txt", "second");
    MergeFrontEnd window({Path("one\\Report.txt"), Path("two\\report.txt")}, Path("all.lmf"));
    CountedEncodeBatch(window, kRawCodec, SystemFileAccess());
    EXPECT_EQ(window.log, (Lines{PackLog::kRatioZero, PackLog::Written(Path("all.lmf")),
                                 PackLog::NameInMergeFile(Path("two\\report.txt"), Path("all.lmf")),
                                 PackLog::kSkipping}));
}

TEST_F(WindowsNamesJob, RecordsNamedLikeDevicesAreRefusedAndTheWalkGoesOn)
{
    const Lines log = Decode(Packed({"NUL.txt", "con", "a.", "lpt1.log", "ok.txt"}));
    EXPECT_EQ(log, (Lines{PackLog::DeviceName(Path("NUL.txt")), PackLog::kSkipping,
                          PackLog::DeviceName(Path("con")), PackLog::kSkipping,
                          PackLog::EndsInDotOrSpace(Path("a.")), PackLog::kSkipping,
                          PackLog::DeviceName(Path("lpt1.log")), PackLog::kSkipping,
                          PackLog::Written(Path("ok.txt"))}));
    EXPECT_EQ(Entries(), (Lines{"in.lmf", "ok.txt"}));
}

// Drives, shares, "\\?\" and ".." are folder parts, and dropped.
TEST_F(WindowsNamesJob, StoredNamesLandInThePackedFilesFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"..\\..\\x1.txt", "x1.txt"},
        {"C:\\x2.txt", "x2.txt"},
        {"C:x3.txt", "x3.txt"},
        {"\\\\?\\C:\\x4.txt", "x4.txt"},
        {"\\\\server\\share\\x5.txt", "x5.txt"},
        {"../x6.txt", "x6.txt"},
        {"x7.txt:stream", "stream"},
    };
    for (const auto &[stored, written] : cases) {
        EXPECT_EQ(Decode(Packed({stored})), Lines{PackLog::Written(Path(written))}) << stored;
        EXPECT_EQ(Read(written), "contents") << stored;
    }
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "x1.txt"));
    EXPECT_FALSE(fs::exists(fs::path("C:\\x2.txt")));
}

TEST_F(WindowsNamesJob, LatinNameRoundTripsThroughItsCodePage)
{
    if (!InCodePage1252())
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", the case is for 1252";
    const std::string name = "caf\xC3\xA9.txt";
    Write(name, "coffee");
    EXPECT_EQ(Encode({Path(name)}), (Lines{PackLog::kRatioZero, PackLog::Written(Path("caf\xC3\xA9.LZS"))}));
    const std::string packed = Read("caf\xC3\xA9.LZS");
    ASSERT_GE(packed.size(), kHeaderSize);
    EXPECT_EQ(packed.substr(10, 9), std::string("caf\xE9.txt\0", 9)) << "one byte of code page 1252 for the e";

    fs::remove(FromUtf8(Path(name)));
    EXPECT_EQ(Decode(Path("caf\xC3\xA9.LZS")), Lines{PackLog::Written(Path(name))});
    EXPECT_EQ(Read(name), "coffee");
}

TEST_F(WindowsNamesJob, NameOutsideTheCodePageIsRefused)
{
    if (!InCodePage1252())
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", the case is for 1252";
    const std::string name = "\xCE\xA9mega.txt";  // Greek, which 1252 lacks
    Write(name, "omega");
    EXPECT_EQ(Encode({Path(name)}), (Lines{PackLog::OutsideCodePage(Path(name)), PackLog::kSkipping}));
    EXPECT_EQ(Entries(), Lines{name});
}

// In a code page of two-byte characters the second byte of one can be a
// "\": the name is read as text before it is cut.
TEST_F(WindowsNamesJob, TwoByteCharactersAreReadWholeBeforeTheNameIsCut)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", the case is for 932 (Japanese)";
    const std::string table = "\xE8\xA1\xA8";  // stored as 95 5C in code page 932
    EXPECT_EQ(Decode(Packed({"\x95\x5C.txt"})), Lines{PackLog::Written(Path(table + ".txt"))});
    EXPECT_EQ(Read(table + ".txt"), "contents");
}
