/*
 * Relies on mkdtemp to choose an unused name and create the folder in one step.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // With an error_code, a failed removal cannot throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
