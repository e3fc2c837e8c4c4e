/*
 * Picks the prefix that the install tests look at: one under the folder named by an environment
 * variable, or else a new install made on first use and kept for the rest of the run.
 */
#include "installed_tree.h"

#include "run_process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path InstallIntoTemporaryPrefix()
{
    // Static, because the returned prefix lies inside this folder and must outlast the call.
    static TempFolder folder;
    const fs::path prefix = folder.Path() / "prefix";
    const std::vector<std::string> command = {TESSEL_CMAKE_COMMAND, "--install", TESSEL_BUILD_DIR, "--prefix", prefix.string()};
    const RunResult result = RunProcess(command);
    if (!result.exited || result.exit_status != 0) {
        std::fprintf(stderr, "%s\n", Describe(command, result).c_str());
        return {};
    }
    return prefix;
}

}  // namespace

fs::path FixtureFolder()
{
    const char *folder = std::getenv("TESSEL_FIXTURE_FOLDER");
    return folder ? fs::path(folder) : fs::path();
}

const fs::path &InstalledPrefix()
{
    // A failed install is kept as an empty path too, so it isn't tried again.
    static const fs::path prefix = FixtureFolder().empty() ? InstallIntoTemporaryPrefix() : FixtureFolder() / "prefix";
    return prefix;
}

