#include "StreamInputs.h"

#include "posix/StatFacts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsStreamKind(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode);
}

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

bool IsStream(const std::string &path, const std::string &standard_input)
{
    struct stat info;
    return path == standard_input || (stat(path.c_str(), &info) == 0 && IsStreamKind(info.st_mode));
}

FileHandle StreamInputs::OpenExisting(const std::string &path)
{
    if (!IsStream(path, standard_input_))
        return ForwardingFileAccess::OpenExisting(path);
    int fd = path == standard_input_ ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                     : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kNoFile;
    Stream stream;
    struct stat info;
    if (fstat(fd, &info) != 0 || !ReadToEnd(fd, stream.bytes)) {
        int error = errno;
        close(fd);
        errno = error;
        return kNoFile;
    }
    stream.facts = FactsOfStat(info);
    streams_[fd] = std::move(stream);
    return fd;
}

StreamInputs::Stream *StreamInputs::Find(FileHandle file)
{
    auto found = streams_.find(file);
    return found == streams_.end() ? nullptr : &found->second;
}

bool StreamInputs::Read(FileHandle file, void *buffer, size_t size)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::Read(file, buffer, size);
    if (ReadSome(file, buffer, size) == static_cast<int64_t>(size))
        return true;
    errno = 0;  // fewer bytes than asked for
    return false;
}

int64_t StreamInputs::ReadSome(FileHandle file, void *buffer, size_t size)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::ReadSome(file, buffer, size);
    size_t count = std::min(size, stream->bytes.size() - stream->position);
    std::memcpy(buffer, stream->bytes.data() + stream->position, count);
    stream->position += count;
    return static_cast<int64_t>(count);
}

bool StreamInputs::Size(FileHandle file, int64_t &size)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::Size(file, size);
    size = static_cast<int64_t>(stream->bytes.size());
    return true;
}

bool StreamInputs::Skip(FileHandle file, int64_t size)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::Skip(file, size);
    if (size < 0 || static_cast<uint64_t>(size) > stream->bytes.size() - stream->position) {
        errno = 0;
        return false;
    }
    stream->position += static_cast<size_t>(size);
    return true;
}

bool StreamInputs::Facts(FileHandle file, FileFacts &facts)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::Facts(file, facts);
    facts = stream->facts;
    return true;
}

bool StreamInputs::Close(FileHandle file)
{
    if (streams_.erase(file) == 0)
        return ForwardingFileAccess::Close(file);
    return close(file) == 0;
}

bool StreamInputs::ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::ReadAt(file, buffer, size, offset);
    const std::string &bytes = stream->bytes;
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes.size() ||
        size > bytes.size() - static_cast<size_t>(offset)) {
        errno = 0;
        return false;
    }
    std::memcpy(buffer, bytes.data() + offset, size);
    return true;
}
