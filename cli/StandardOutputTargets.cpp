#include "StandardOutputTargets.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool StandardOutputTargets::FactsAt(const std::string &, bool, FileFacts &)
{
    errno = ENOENT;
    return false;
}

FileHandle StandardOutputTargets::CreateBeside(const std::string &target, std::string &temp_path)
{
    temp_path = target;
    return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

bool StandardOutputTargets::Truncate(FileHandle, int64_t)
{
    errno = EINVAL;
    return false;
}
