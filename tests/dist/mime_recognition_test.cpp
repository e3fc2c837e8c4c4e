// With the installed MIME package in its database, the desktop's file type
// lookup (here Qt's, as file managers and file dialogs use it) recognises
// packed files by name and, without a known extension, by their magic.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QString>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// One record holding an empty file named "a", as the encoder writes it.
std::string EmptyFileRecord()
{
    std::string header(272, '\0');
    header.replace(0, 4, "LZSS");
    header[4] = 2;
    header[5] = 1;
    header[10] = 'a';
    return header;
}

struct NamedFile {
    const char *name;
    const char *expected_type;
};

}  // namespace

TEST(MimeRecognition, PackedFilesAreKnownByNameAndByMagic)
{
    const std::string updater = ToolPath(TESSEL_UPDATE_MIME_DATABASE);
    if (updater.empty())
        GTEST_SKIP() << "update-mime-database is not installed (scripts/deps.sh installs it)";
    ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
    TempFolder folder;
    const fs::path share = folder.Path() / "share";
    fs::create_directories(share / "mime/packages");
    const fs::path package = InstalledPrefix() / kDataDir / "mime/packages" / (std::string(kAppId) + ".xml");
    fs::copy_file(package, share / "mime/packages" / package.filename());
    const std::vector<std::string> command = {updater, (share / "mime").string()};
    const RunResult built = RunProcess(command);
    ASSERT_EQ(built.exit_status, 0) << Describe(command, built);

    // Only this database: set before the first lookup, which reads them.
    fs::create_directory(folder.Path() / "home");
    setenv("XDG_DATA_HOME", (folder.Path() / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", share.c_str(), 1);

    const NamedFile cases[] = {
        {"photo.LZS", "application/x-tessel-lzs"},
        {"photo.lzs", "application/x-tessel-lzs"},
        {"Photo.Lzs", "application/x-tessel-lzs"},
        {"letters.lmf", "application/x-tessel-lmf"},
        {"LETTERS.LMF", "application/x-tessel-lmf"},
        {"no-extension", "application/x-tessel-lzs"},
    };
    QMimeDatabase database;
    for (const NamedFile &file : cases) {
        SCOPED_TRACE(file.name);
        const fs::path path = folder.Path() / file.name;
        WriteBytes(path, EmptyFileRecord());
        EXPECT_EQ(database.mimeTypeForFile(QString::fromStdString(path.string())).name().toStdString(), file.expected_type);
    }
}
