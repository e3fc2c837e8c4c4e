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
    static TempFolder folder;
    const fs::path prefix = folder.path() / "prefix";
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
    static const fs::path prefix = FixtureFolder().empty() ? InstallIntoTemporaryPrefix() : FixtureFolder() / "prefix";
    return prefix;
}

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "tessel-install-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}
