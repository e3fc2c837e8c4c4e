// FreshLibrary on Windows: a private copy of the LZSS.DLL that lies beside
// the test program, loaded with LoadLibraryA and bound by name with
// GetProcAddress, as Windows programs use it.
#include "fresh_library.h"
#include "library_beside.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

template <class Fn>
void Bind(HMODULE handle, Fn &entry, const char *name)
{
    // Fn is deduced from the entry, so each pointer gets its own signature.
    entry = reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(handle, name)));
    if (entry == nullptr)
        throw std::runtime_error(std::string("LZSS.DLL lacks ") + name);
}

}  // namespace

std::string LibraryBesideTheProgram()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result equal to the buffer size means the path was cut short, so it counts as a failure
    // like 0.
    if (length == 0 || length == MAX_PATH)
        throw std::runtime_error("the test program's own path is not to be had");
    return (fs::path(path).parent_path() / "LZSS.DLL").string();
}

FreshLibrary::FreshLibrary()
{
    // Windows loads a given path only once per process and shares its globals; the process id and
    // this counter give each object its own path, and so its own library state.
    static int copies = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("lzss-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(copies++));
    fs::create_directories(dir);
    copy_path_ = (dir / "LZSS.DLL").string();
    fs::copy_file(LibraryBesideTheProgram(), copy_path_, fs::copy_options::overwrite_existing);
    HMODULE module = LoadLibraryA(copy_path_.c_str());
    if (module == nullptr)
        throw std::runtime_error("LoadLibraryA failed on " + copy_path_);
    handle_ = reinterpret_cast<void *>(module);
    BindAll([module](auto &entry, const char *name) { Bind(module, entry, name); });
}

FreshLibrary::~FreshLibrary()
{
    // Unloading must come first, because Windows will not delete a DLL that is still loaded.
    if (handle_ != nullptr)
        FreeLibrary(reinterpret_cast<HMODULE>(handle_));
    std::error_code ignored;
    // Removes the folder made for this copy, not just the DLL, and ignores failure so that the
    // destructor does not throw.
    fs::remove_all(fs::path(copy_path_).parent_path(), ignored);
}
