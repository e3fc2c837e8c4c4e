// The tree that `cmake --install` makes of this build, and the few file
// helpers the install tests share.
#pragma once

#include "file_bytes.h"
#include "temp_folder.h"

#include <filesystem>
#include <string>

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
inline const std::filesystem::path kManDir = std::filesystem::path(TESSEL_INSTALL_MANDIR) / "man1";

// A configured tool's path, or empty when the build found none.
inline std::string ToolPath(const char *configured) { return configured ? configured : ""; }
