/*
 * Gives each object its own copy of the library file, opened with dlopen and called through
 * pointers from dlsym; the destructor closes it and deletes its directory.
 */
#include "fresh_library.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

template <class Fn>
void Bind(void *handle, Fn &entry, const char *name)
{
    entry = reinterpret_cast<Fn>(dlsym(handle, name));
    if (entry == nullptr)
        throw std::runtime_error(std::string("LZSS.DLL lacks ") + name);
}

}  // namespace

FreshLibrary::FreshLibrary()
{
    // Opening the same file again would return the library already loaded, state included, so
    // process id and counter make each path new.
    static int copies = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("lzss-test-" + std::to_string(getpid()) + "-" + std::to_string(copies++));
    fs::create_directories(dir);
    copy_path_ = (dir / "LZSS.DLL").string();
    fs::copy_file(LZSS_LIBRARY_PATH, copy_path_, fs::copy_options::overwrite_existing);
    handle_ = dlopen(copy_path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw std::runtime_error(dlerror());
    BindAll([this](auto &entry, const char *name) { Bind(handle_, entry, name); });
}

FreshLibrary::~FreshLibrary()
{
    if (handle_ != nullptr)
        dlclose(handle_);
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(fs::path(copy_path_).parent_path(), ignored);
}
