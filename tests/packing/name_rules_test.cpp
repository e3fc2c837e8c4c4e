// Both systems' name rules, whatever the system the tests run on.
#include "NameRules.h"

#include <gtest/gtest.h>

namespace {

// Both references are set while the program starts, before a test body runs, so Linux() and
// Windows() have to work without any setup by a fixture.
const NameRules &Linux = NameRules::Linux();
const NameRules &Windows = NameRules::Windows();

// In each row of both tables folder + name gives path again: the folder keeps the separator that
// ends it, and either half may be empty.
struct PathCase {
    const char *path;
    const char *folder;
    const char *name;
};

}  // namespace

TEST(WindowsNames, BackslashSlashAndColonAllEndAFolderPart)
{
    // The cut falls behind the last of the three separators, whichever kind that is:
    // "data\sub/report.txt" is cut at its "/", not at the earlier "\". A colon counts wherever it
    // stands, so "report.txt:stream" is cut behind index 10 and leaves "stream" as the name.
    const PathCase cases[] = {
        {"C:\\data\\report.txt", "C:\\data\\", "report.txt"},
        {"C:/data/report.txt", "C:/data/", "report.txt"},
        {"C:report.txt", "C:", "report.txt"},
        {"\\\\server\\share\\report.txt", "\\\\server\\share\\", "report.txt"},
        {"\\\\?\\C:\\data\\report.txt", "\\\\?\\C:\\data\\", "report.txt"},
        {"data\\sub/report.txt", "data\\sub/", "report.txt"},
        {"report.txt:stream", "report.txt:", "stream"},
        {"report.txt", "", "report.txt"},
        {"C:\\data\\", "C:\\data\\", ""},
    };
    for (const auto &[path, folder, name] : cases) {
        EXPECT_EQ(Windows.FolderPart(path), folder) << path;
        EXPECT_EQ(Windows.NamePart(path), name) << path;
        // False for every row, also those full of backslashes: a "\" ends the folder part here, so
        // none can be left in the name.
        EXPECT_FALSE(Windows.NameHasBackslash(path)) << path;
    }
}

TEST(WindowsNames, PackedNameReplacesTheExtensionAfterTheLastSeparator)
{
    // The last dot counts only if it stands in the name part. "C:\data.old\readme" has its dot in
    // the folder, so ".LZS" is appended; in "C:\x\a.b:c" the name is just "c" behind the colon,
    // and the ".b" before it stays as it is. A name that already ends in ".LZS" comes back
    // unchanged, so its packed name is the path itself.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\data\\report.txt", "C:\\data\\report.LZS"},
        {"C:\\data\\archive.tar.gz", "C:\\data\\archive.tar.LZS"},
        {"C:\\data.old\\readme", "C:\\data.old\\readme.LZS"},
        {"C:\\data\\report.LZS", "C:\\data\\report.LZS"},
        {"D:/v1.2/notes", "D:/v1.2/notes.LZS"},
        {"C:readme", "C:readme.LZS"},
        {"C:\\x\\a.b:c", "C:\\x\\a.b:c.LZS"},
    };
    for (const auto &[path, packed] : cases)
        EXPECT_EQ(Windows.PackedName(path), packed) << path;
}

// Whatever a packed file says, its records land in the chosen folder.
TEST(WindowsNames, StoredNamesKeepOnlyTheirLastComponent)
{
    // The name is cut first and judged afterwards: "C:.." becomes ".." at the colon, and "." and
    // ".." then turn into the empty string. An empty result therefore means that no name is left,
    // as for "dir\" too.
    const std::pair<const char *, const char *> cases[] = {
        {"report.txt", "report.txt"},
        {"..\\..\\windows\\win.ini", "win.ini"},
        {"../../etc/passwd", "passwd"},
        {"C:x.txt", "x.txt"},
        {"C:\\x.txt", "x.txt"},
        {"\\\\server\\share\\x.txt", "x.txt"},
        {"\\\\?\\C:\\x.txt", "x.txt"},
        {"\\\\.\\pipe\\x", "x"},
        {"x.txt:stream", "stream"},
        {"C:..", ""},
        {"C:", ""},
        {"dir\\", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
    };
    for (const auto &[stored, safe] : cases)
        EXPECT_EQ(Windows.SafeStoredName(stored), safe) << stored;
}

TEST(WindowsNames, DevicesAndNamesEndingInADotOrASpaceCannotBeFiles)
{
    // A device is recognised by what stands before the first dot, in either case and without
    // trailing spaces: "COM1.tar.gz" is judged as "COM1", "NUL .txt" as "NUL". "COM\xC2\xB9" ends
    // in a superscript one in UTF-8, which counts like the digit. The ending is looked at first,
    // so "nul." is EndsInDotOrSpace and not Device. ".con" has nothing before its dot and passes.
    const std::pair<const char *, NameTrouble> cases[] = {
        {"CON", NameTrouble::Device},
        {"con", NameTrouble::Device},
        {"Prn.txt", NameTrouble::Device},
        {"aux.c", NameTrouble::Device},
        {"nul.txt", NameTrouble::Device},
        {"NUL", NameTrouble::Device},
        {"NUL .txt", NameTrouble::Device},
        {"COM1.tar.gz", NameTrouble::Device},
        {"com9", NameTrouble::Device},
        {"LPT1", NameTrouble::Device},
        {"lpt9.log", NameTrouble::Device},
        {"COM\xC2\xB9", NameTrouble::Device},
        {"conout$", NameTrouble::Device},
        {"report.", NameTrouble::EndsInDotOrSpace},
        {"report ", NameTrouble::EndsInDotOrSpace},
        {"report. .", NameTrouble::EndsInDotOrSpace},
        {"nul.", NameTrouble::EndsInDotOrSpace},
        {"COM0", NameTrouble::None},
        {"COM10", NameTrouble::None},
        {"LPT", NameTrouble::None},
        {"console.txt", NameTrouble::None},
        {"nullify.txt", NameTrouble::None},
        {"my nul.txt", NameTrouble::None},
        {"con_1", NameTrouble::None},
        {".con", NameTrouble::None},
        {" report", NameTrouble::None},
        {"report.txt", NameTrouble::None},
    };
    for (const auto &[name, trouble] : cases) {
        EXPECT_EQ(Windows.TroubleOf(name), trouble) << name;
        EXPECT_EQ(Linux.TroubleOf(name), NameTrouble::None) << name << ": any name is a file's on Linux";
    }
}

TEST(WindowsNames, PathInFolderJoinsWithTheFoldersSeparatorOrABackslash)
{
    EXPECT_EQ(Windows.PathInFolder("C:\\out", "x.txt"), "C:\\out\\x.txt");
    EXPECT_EQ(Windows.PathInFolder("C:\\out\\", "x.txt"), "C:\\out\\x.txt");
    EXPECT_EQ(Windows.PathInFolder("out/", "x.txt"), "out/x.txt");
    // The folder has no separator at its end, so the kind it uses inside is taken; "out" below has
    // none to copy and gets a backslash.
    EXPECT_EQ(Windows.PathInFolder("C:/data/out", "x.txt"), "C:/data/out/x.txt") << "the folder's own separator";
    EXPECT_EQ(Windows.PathInFolder("out", "x.txt"), "out\\x.txt");
    // The colon already ends a folder part, so nothing is added. "C:\x.txt" would be another
    // place, the root of the drive.
    EXPECT_EQ(Windows.PathInFolder("C:", "x.txt"), "C:x.txt") << "the current folder of drive C";
    EXPECT_EQ(Linux.PathInFolder("/out", "x.txt"), "/out/x.txt");
    // A final "\" belongs to the folder's name on Linux, so the "/" is still needed.
    EXPECT_EQ(Linux.PathInFolder("out\\", "x.txt"), "out\\/x.txt");
}

TEST(WindowsNames, NamesThatDifferInTheCaseOfTheirLettersAreOneFile)
{
    // Keys are compared with each other and never with a fixed text, so their form may change as
    // long as equal files get equal keys.
    EXPECT_EQ(Windows.SameFileKey("Report.TXT"), Windows.SameFileKey("report.txt"));
    // Without this line a key that is the same for every name would pass the check above.
    EXPECT_NE(Windows.SameFileKey("report1.txt"), Windows.SameFileKey("report2.txt"));
    EXPECT_NE(Linux.SameFileKey("Report.TXT"), Linux.SameFileKey("report.txt"));
}

// Only "/" separates on Linux; "\" and ":" are bytes of a name, and a
// stored name is cut at "/" or "\" alone.
TEST(LinuxNames, OnlySlashEndsAFolderPart)
{
    const PathCase cases[] = {
        {"/data/report.txt", "/data/", "report.txt"},
        {"/data/a\\b:c", "/data/", "a\\b:c"},
        {"C:report.txt", "", "C:report.txt"},
        {"report.txt", "", "report.txt"},
    };
    for (const auto &[path, folder, name] : cases) {
        EXPECT_EQ(Linux.FolderPart(path), folder) << path;
        EXPECT_EQ(Linux.NamePart(path), name) << path;
    }
    EXPECT_TRUE(Linux.NameHasBackslash("/data/a\\b.txt"));
    // The dot and the colon are both in the folder, so the name "readme" has no extension and gets
    // ".LZS" appended.
    EXPECT_EQ(Linux.PackedName("/da.ta:x/readme"), "/da.ta:x/readme.LZS");
    // Cut at the last "\" even though FolderPart does not treat it as a separator here; the colon
    // in "a:b" stays.
    EXPECT_EQ(Linux.SafeStoredName("C:\\dir\\a:b"), "a:b");
    EXPECT_EQ(Linux.SafeStoredName("C:evil"), "C:evil");
}
