#include "StreamSource.h"

#include "posix/StatFacts.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the descriptor to its end; false with errno set when a read fails.
bool ReadToEnd(int fd, std::string &bytes)
{
    char piece[65536];
    for (;;) {
        ssize_t got = read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        try {
            bytes.append(piece, static_cast<size_t>(got));
        } catch (const std::bad_alloc &) {
            errno = ENOMEM;
            return false;
        }
    }
}

}  // namespace

// The descriptor read from is the stream's handle, and stays open until
// CloseStream.
FileHandle ReadStreamToEnd(const std::string &path, bool standard_input, std::string &bytes, FileFacts &facts)
{
    int fd = standard_input ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kNoFile;
    struct stat info;
    if (fstat(fd, &info) != 0 || !ReadToEnd(fd, bytes)) {
        int error = errno;
        close(fd);
        errno = error;
        return kNoFile;
    }
    facts = FactsOfStat(info);
    return fd;
}

bool CloseStream(FileHandle stream)
{
    return close(stream) == 0;
}
