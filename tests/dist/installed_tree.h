// The tree that `cmake --install` makes of this build, and the few file
// helpers the install tests share.
#pragma once

#include "file_bytes.h"
#include "temp_folder.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char *kAppId = "io.github.tessel.Tessel";

// The folder of the fixtures that CTest made once for the run (see
// CMakeLists.txt), from TESSEL_FIXTURE_FOLDER; empty when the test program
// was started by hand.
std::filesystem::path FixtureFolder();

// The prefix this build was installed into: the fixture's, or, run by hand,
// a temporary folder of the program's own. Empty when the install failed
// (the reason has been printed then).
const std::filesystem::path &InstalledPrefix();

// The install folders of this build, relative to the prefix.
inline const std::filesystem::path kBinDir = TESSEL_INSTALL_BINDIR;
inline const std::filesystem::path kCodecDir = TESSEL_INSTALL_CODECDIR;
inline const std::filesystem::path kIncludeDir = TESSEL_INSTALL_INCLUDEDIR;
inline const std::filesystem::path kDataDir = TESSEL_INSTALL_DATADIR;
inline const std::filesystem::path kDocDir = TESSEL_INSTALL_DOCDIR;
inline const std::filesystem::path kManDir = std::filesystem::path(TESSEL_INSTALL_MANDIR) / "man1";
inline const std::filesystem::path kBashCompletionDir = TESSEL_INSTALL_BASHCOMPLETIONDIR;

// A file the install puts in place, with the permissions a package gives it.
struct InstalledFile {
    std::filesystem::path path;  // relative to the prefix
    unsigned mode;
};

// Every file the install of this build puts in place, for the programs it
// holds.
std::vector<InstalledFile> InstalledFiles();

// The types that the installed MIME package declares, in its order: those of
// single and of merged packed files.
std::vector<std::string> InstalledMimeTypes();

// A configured tool's path, or empty when the build found none.
inline std::string ToolPath(const char *configured) { return configured ? configured : ""; }
