/*
 * Checks how a name is written into the fixed field of a record header and read back, and how
 * paths are split and put together around packed files. FillNameField and ReadNameField work on
 * the same 256 bytes, and a name that fills them all has no NUL behind it, so the reader has to
 * stop at the field's size. The path functions are called without a rule set. Expectations that
 * hold under Linux's rules alone are left out of a Windows build.
 */
#include "PackNames.h"
#include "TPackHeader.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NameField, KeepsNamesUpToTheWholeFieldAndClearsWhatWasThere)
{
    TPackHeader header;
    // A pattern other than zero: in a zeroed header a missing NUL or a write past the field could
    // go unseen.
    std::memset(&header, 0x55, sizeof header);
    // The longest name that still leaves room for a NUL.
    std::string name255(255, 'n');
    FillNameField(header.StoredName, name255);
    EXPECT_EQ(ReadNameField(header.StoredName), name255);
    // Offsets 265 to 267 of the record: the field's last byte and Reserved4.
    const auto *bytes = reinterpret_cast<const uint8_t *>(&header);
    // The field starts at offset 10, so the 255 letters end at 264, the NUL is at 265 and 266 is
    // the first byte behind the field.
    EXPECT_EQ(bytes[10 + 254], 'n');
    EXPECT_EQ(bytes[265], 0);
    EXPECT_EQ(bytes[266], 0x55) << "the name must not reach into the fields behind it";

    std::string name256(256, 'x');
    FillNameField(header.StoredName, name256);
    EXPECT_EQ(ReadNameField(header.StoredName), name256) << "a full field has no NUL";

    // The order matters: index 5 held an 'x' from the full name, so the read ends after "short"
    // only if this fill put a NUL there.
    FillNameField(header.StoredName, "short");
    EXPECT_EQ(ReadNameField(header.StoredName), "short") << "nothing of the longer name is left";
    FillNameField(header.StoredName, "");
    EXPECT_EQ(ReadNameField(header.StoredName), "");
}

TEST(PackedName, ReplacesTheExtensionOfTheNamePartOnly)
{
    // A dot at the very end counts as an empty extension: "trailing." becomes "trailing.LZS", with
    // one dot. "notes:" has no dot, so ".LZS" goes behind the colon.
    const std::pair<const char *, const char *> cases[] = {
        {"/data/report.txt", "/data/report.LZS"},
        {"/data/archive.tar.gz", "/data/archive.tar.LZS"},
        {"/data.old/readme", "/data.old/readme.LZS"},
        {"/data/report.LZS", "/data/report.LZS"},
        {"plain", "plain.LZS"},
        {"/data/trailing.", "/data/trailing.LZS"},
        {"/data/log-12:30:00.txt", "/data/log-12:30:00.LZS"},
        {"/data/notes:", "/data/notes:.LZS"},
        {"/da.ta:x/readme", "/da.ta:x/readme.LZS"},
    };
    for (const auto &[path, packed] : cases)
        EXPECT_EQ(PackedName(path), packed) << path;
}

TEST(PathParts, SplitAtTheLastSlash)
{
    EXPECT_EQ(NamePart("/data/report.txt"), "report.txt");
    EXPECT_EQ(NamePart("report.txt"), "report.txt");
    EXPECT_EQ(NamePart("/data/"), "");
#ifndef _WIN32
    EXPECT_EQ(NamePart("/data/a\\b:c"), "a\\b:c") << "only / separates on Linux";
#endif
    EXPECT_EQ(OutputPath("/data/all.lmf", "x.txt"), "/data/x.txt");
    // The root folder keeps its one slash; the result is not "//x.txt".
    EXPECT_EQ(OutputPath("/all.lmf", "x.txt"), "/x.txt");
    EXPECT_EQ(OutputPath("all.lmf", "x.txt"), "x.txt") << "a bare name stays in the current folder";
}

// Linux's rules for what a stored name keeps and which names hold a "\";
// Windows' are in name_rules_test.cpp.
#ifndef _WIN32
TEST(SafeStoredName, KeepsOnlyTheLastComponentOfAnUntrustedName)
{
    // Only "." and ".." are emptied, and only after the cut: "x\." is cut to "." and gives "",
    // while "..." is an ordinary name and stays.
    const std::pair<const char *, const char *> cases[] = {
        {"report.txt", "report.txt"},
        {"C:\\data\\report.txt", "report.txt"},
        {"../../etc/passwd", "passwd"},
        {"/etc/passwd", "passwd"},
        {"C:evil", "C:evil"},
        {"x:y.txt", "x:y.txt"},
        {"log-12:30:00.txt", "log-12:30:00.txt"},
        {"notes:", "notes:"},
        {"a\\b/c:d", "c:d"},
        {"C:\\dir\\a:b", "a:b"},
        {"dir/", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
        {"x\\.", ""},
        {"...", "..."},
        {"", ""},
    };
    for (const auto &[stored, safe] : cases)
        EXPECT_EQ(SafeStoredName(stored), safe) << stored;
}

TEST(NameHasBackslash, LooksAtTheNamePartOnly)
{
    EXPECT_TRUE(NameHasBackslash("/data/a\\b.txt"));
    // With no "/" behind it, even a final "\" belongs to the name.
    EXPECT_TRUE(NameHasBackslash("trailing\\"));
    EXPECT_FALSE(NameHasBackslash("/da\\ta/ab.txt")) << "a folder's name is not stored";
    EXPECT_FALSE(NameHasBackslash("/data/a:b.txt"));
}
#endif
