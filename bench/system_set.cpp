#include "system_set.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <link.h>

namespace fs = std::filesystem;

namespace {

// Where a listed file lies: a full path, or a name in the library folder.
enum class Under { Root, Libraries };

struct Listed {
    Under under;
    const char *path;
};

// Essential or build-essential packages of Debian 12, which this project's
// build needs anyway: coreutils, bash, tar, dpkg, findutils, grep, libc6,
// libstdc++6, zlib1g, libzstd1, libpcre2-8-0, libgcc-s1, base-files,
// libc6-dev, linux-libc-dev, libc-bin and perl-base.
const Listed kListed[] = {
    // programs
    {Under::Root, "/usr/bin/bash"}, {Under::Root, "/usr/bin/tar"}, {Under::Root, "/usr/bin/dpkg"},
    {Under::Root, "/usr/bin/find"}, {Under::Root, "/usr/bin/grep"}, {Under::Root, "/usr/bin/ls"},
    // shared libraries
    {Under::Libraries, "libc.so.6"}, {Under::Libraries, "libm.so.6"}, {Under::Libraries, "libstdc++.so.6"},
    {Under::Libraries, "libz.so.1"}, {Under::Libraries, "libzstd.so.1"}, {Under::Libraries, "libpcre2-8.so.0"},
    {Under::Libraries, "libgcc_s.so.1"},
    // licence texts
    {Under::Root, "/usr/share/common-licenses/GPL-2"}, {Under::Root, "/usr/share/common-licenses/GPL-3"},
    {Under::Root, "/usr/share/common-licenses/LGPL-2.1"}, {Under::Root, "/usr/share/common-licenses/Apache-2.0"},
    {Under::Root, "/usr/share/common-licenses/Artistic"}, {Under::Root, "/usr/share/common-licenses/MPL-2.0"},
    // C headers
    {Under::Root, "/usr/include/stdio.h"}, {Under::Root, "/usr/include/stdlib.h"},
    {Under::Root, "/usr/include/unistd.h"}, {Under::Root, "/usr/include/string.h"},
    {Under::Root, "/usr/include/pthread.h"}, {Under::Root, "/usr/include/signal.h"},
    {Under::Root, "/usr/include/time.h"}, {Under::Root, "/usr/include/fcntl.h"},
    {Under::Root, "/usr/include/linux/bpf.h"}, {Under::Root, "/usr/include/linux/videodev2.h"},
    {Under::Root, "/usr/include/linux/input-event-codes.h"},
    // Unicode tables
    {Under::Root, "/usr/lib/locale/C.utf8/LC_CTYPE"}, {Under::Libraries, "perl-base/unicore/To/NFKCCF.pl"},
    {Under::Libraries, "perl-base/unicore/To/Gc.pl"}, {Under::Libraries, "perl-base/unicore/To/Na1.pl"},
};

// The path of the first loaded object whose file name begins with prefix;
// empty when none is.
std::string LoadedObject(const std::string &prefix)
{
    struct Search {
        const std::string &prefix;
        std::string found;
    } search{prefix, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto &search = *static_cast<Search *>(data);
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (fs::path(name).filename().string().rfind(search.prefix, 0) != 0)
                return 0;
            search.found = name;
            return 1;
        },
        &search);
    return search.found;
}

}  // namespace

SystemSet ReadSystemSet()
{
    const fs::path libraries = SystemLibraryFolder();
    SystemSet set;
    for (const Listed &listed : kListed) {
        const std::string path = listed.under == Under::Libraries ? (libraries / listed.path).string() : listed.path;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            set.missing.push_back(path);
            continue;
        }
        set.files.push_back({path, {std::istreambuf_iterator<char>(in), {}}});
    }
    return set;
}

// The C++ library lies in the library folder on every layout (the C library
// may lie in /lib beside it); the folder is the one its real path names, as
// /lib can be a link to /usr/lib.
fs::path SystemLibraryFolder()
{
    std::string library = LoadedObject("libstdc++.so");
    if (library.empty())
        library = LoadedObject("libc.so");
    if (library.empty())
        return "/usr/lib";
    std::error_code error;
    const fs::path real = fs::canonical(library, error);
    return (error ? fs::path(library) : real).parent_path();
}

std::vector<fs::path> SystemFilePaths(const std::vector<fs::path> &trees)
{
    std::vector<fs::path> paths;
    auto take = [&](const fs::directory_entry &entry) {
        std::error_code error;
        if (entry.is_regular_file(error) && !entry.is_symlink(error) && entry.file_size(error) < (size_t{4} << 20))
            paths.push_back(entry.path());
    };
    std::error_code error;
    for (const fs::path &folder : {fs::path("/usr/bin"), SystemLibraryFolder()})
        for (const auto &entry : fs::directory_iterator(folder, error))
            take(entry);
    for (const fs::path &folder : trees)
        for (const auto &entry :
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error))
            take(entry);
    std::sort(paths.begin(), paths.end());
    return paths;
}
