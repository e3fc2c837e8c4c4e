/*
 * Gives the install tests one installed tree to look at and the list of what belongs in it. The
 * prefix comes from the fixture folder named in the environment or, without one, from a cmake
 * install into a temporary folder. It is settled on the first request and kept for the process,
 * and the MIME types are read from the package below it.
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
    // Static, because the returned prefix lies inside this folder and is used long after the call
    // returns.
    static TempFolder folder;
    const fs::path prefix = folder.Path() / "prefix";
    const std::vector<std::string> command = {TESSEL_CMAKE_COMMAND, "--install", TESSEL_BUILD_DIR, "--prefix", prefix.string()};
    const RunResult result = RunProcess(command);
    // A process that did not exit by itself has no exit status to go by, so both are checked. The
    // empty path tells callers of the failure.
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
    // Initialised once, so the install runs at most once per process; a failed one is remembered
    // as an empty path and not tried again.
    static const fs::path prefix = FixtureFolder().empty() ? InstallIntoTemporaryPrefix() : FixtureFolder() / "prefix";
    return prefix;
}

std::vector<InstalledFile> InstalledFiles()
{
    const std::string id = kAppId;
    std::vector<InstalledFile> files = {
        {kCodecDir / "LZSS.DLL", 0644},
        {kDocDir / "LZSS.h", 0644},
        {kDocDir / "copyright", 0644},
        {kDataDir / "mime/packages" / (id + ".xml"), 0644},
    };
    if (TESSEL_HAVE_CLI) {
        files.push_back({kBinDir / "tessel-cli", 0755});
        files.push_back({kManDir / "tessel-cli.1", 0644});
        files.push_back({kBashCompletionDir / "tessel-cli", 0644});
    }
    if (TESSEL_HAVE_GUI) {
        files.push_back({kBinDir / "Tessel", 0755});
        files.push_back({kManDir / "Tessel.1", 0644});
        files.push_back({kDataDir / "applications" / (id + ".desktop"), 0644});
        files.push_back({kDataDir / "applications" / (id + ".unpack.desktop"), 0644});
        files.push_back({kDataDir / "metainfo" / (id + ".metainfo.xml"), 0644});
        for (const char *action : {".pack", ".unpack"}) {
            files.push_back({kDataDir / "kio/servicemenus" / (id + action + ".desktop"), 0644});
            files.push_back({kDataDir / "nemo/actions" / (id + action + ".nemo_action"), 0644});
        }
        files.push_back({kDataDir / "icons/hicolor/scalable/apps" / (id + ".svg"), 0644});
        for (int size : {16, 32, 48, 128, 256}) {
            // 16 gives "16x16", the name of the icon theme's folder for that size.
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            files.push_back({kDataDir / "icons/hicolor" / folder / "apps" / (id + ".png"), 0644});
        }
    }
    return files;
}

std::vector<std::string> InstalledMimeTypes()
{
    const std::string package = ReadBytes(InstalledPrefix() / kDataDir / "mime/packages" / (std::string(kAppId) + ".xml"));
    const std::string opening = "<mime-type type=\"";
    std::vector<std::string> types;
    // Each search resumes behind the previous opening text, so the loop moves on; the type is what
    // stands before the next quote.
    for (size_t at = package.find(opening); at != std::string::npos; at = package.find(opening, at)) {
        at += opening.size();
        types.push_back(package.substr(at, package.find('"', at) - at));
    }
    return types;
}

