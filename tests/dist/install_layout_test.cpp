// The installed tree: every file where a Linux desktop looks for it, with the
// permissions a package gives it.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's IHDR chunk, or 0, 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string &bytes)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // The size is checked first, so the reads below stay in bounds. 24 bytes cover the 8 of the
    // signature, 4 of chunk length, 4 of "IHDR", and 4 each for width at 16 and height at 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big_endian = [&bytes](size_t at) {
        uint32_t value = 0;
        // The cast keeps a byte of 0x80 or more from turning negative where char is signed. The
        // bytes 0, 0, 1, 0 make value 0, 0, 1 and then 256.
        for (size_t i = 0; i < 4; i++)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    return {big_endian(16), big_endian(20)};
}

}  // namespace

TEST(InstalledTree, EveryFileIsInPlaceWithPackagePermissions)
{
    const fs::path &prefix = InstalledPrefix();
    ASSERT_FALSE(prefix.empty()) << "the build could not be installed";
    for (const InstalledFile &file : InstalledFiles()) {
        SCOPED_TRACE(file.path.string());
        struct stat info {};
        // lstat does not follow links, so a symbolic link in place of a file fails the
        // regular-file check below, even if its target is fine.
        ASSERT_EQ(lstat((prefix / file.path).c_str(), &info), 0) << "missing";
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask drops the file type and keeps the permissions with the setuid, setgid and
        // sticky bits: 0100644 becomes 0644.
        EXPECT_EQ(info.st_mode & 07777, file.mode);
    }
}

TEST(InstalledTree, HeaderIsTheLibraryPublicHeader)
{
    const fs::path &prefix = InstalledPrefix();
    ASSERT_FALSE(prefix.empty());
    EXPECT_EQ(ReadBytes(prefix / kDocDir / "LZSS.h"), ReadBytes(fs::path(TESSEL_SOURCE_DIR) / "lzssdll/LZSS.h"));
    // Nothing is built against the private library: no header in the
    // system's include folder.
    EXPECT_FALSE(fs::exists(prefix / kIncludeDir / "LZSS.h"));
}

TEST(InstalledTree, LowerCaseTesselIsTheWindowProgramWithItsManPage)
{
    if (!TESSEL_HAVE_GUI)
        GTEST_SKIP() << "no window program in this build";
    const fs::path &prefix = InstalledPrefix();
    ASSERT_FALSE(prefix.empty());
    // Compares the text stored in the link. The bare name keeps the link right wherever the tree
    // is moved, while an absolute path would fail here.
    EXPECT_EQ(fs::read_symlink(prefix / kBinDir / "tessel"), "Tessel");
    EXPECT_EQ(fs::read_symlink(prefix / kManDir / "tessel.1"), "Tessel.1");
    // Starting the program through the link shows that it leads to something that runs.
    const std::vector<std::string> command = {(prefix / kBinDir / "tessel").string(), "--version"};
    const RunResult result = RunProcess(command);
    EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
    EXPECT_EQ(result.output, std::string("Tessel ") + TESSEL_VERSION + "\n");
}

TEST(InstalledTree, EachIconSizeHoldsAPictureOfThatSize)
{
    if (!TESSEL_HAVE_GUI)
        GTEST_SKIP() << "no window program in this build, so no icon is installed";
    const fs::path icons = InstalledPrefix() / kDataDir / "icons/hicolor";
    for (uint32_t size : {16u, 32u, 48u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(folder);
        // A file that is no PNG comes back as 0, 0 and so fails both comparisons.
        const auto [width, height] = PngSize(ReadBytes(icons / folder / "apps" / (std::string(kAppId) + ".png")));
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
    }
    const std::string svg = ReadBytes(icons / "scalable/apps" / (std::string(kAppId) + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}
