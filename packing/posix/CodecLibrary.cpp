// LD_LIBRARY_PATH (whose empty entries mean the working folder), the run
// path and the cache are never asked: dlopen() is given full paths only.
#include "CodecLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folder of the running program, without a trailing "/"; empty when
// the system cannot tell.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return std::string();
    std::string program(path, static_cast<size_t>(length));
    size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// Where the library may lie, in the order they are tried.
std::vector<std::string> CodecPaths()
{
    std::string folder = ProgramFolder();
    if (folder.empty())
        return {};
    std::vector<std::string> paths{folder + "/" + kCodecName};
#ifdef TESSEL_CODEC_FROM_PROGRAM
    paths.push_back(folder + "/" + TESSEL_CODEC_FROM_PROGRAM + "/" + kCodecName);
#endif
    return paths;
}

}  // namespace

void *OpenCodecLibrary()
{
    for (const std::string &path : CodecPaths())
        if (void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
    return nullptr;
}

void *CodecLibraryName(void *library, const char *name) { return dlsym(library, name); }

void CloseCodecLibrary(void *library) { dlclose(library); }
