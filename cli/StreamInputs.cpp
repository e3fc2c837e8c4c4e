/*
 * Serves streams from memory under the handles that OpenExisting enters in streams_. Each later
 * call looks its handle up there and passes it on when it is not found. Read, ReadSome and Skip
 * share the stream's position, which never passes the end of its bytes, while ReadAt neither uses
 * nor moves it.
 */
#include "StreamInputs.h"

#include "PathKind.h"
#include "StreamSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

bool IsStream(const std::string &path, const std::string &standard_input)
{
    return path == standard_input || NamesAStream(path);
}

FileHandle StreamInputs::OpenExisting(const std::string &path)
{
    if (!IsStream(path, standard_input_))
        return ForwardingFileAccess::OpenExisting(path);
    Stream stream;
    const FileHandle file = ReadStreamToEnd(path, path == standard_input_, stream.bytes, stream.facts);
    // A failed open leaves no entry, and what was read so far is dropped with the local stream.
    if (file != kNoFile)
        streams_[file] = std::move(stream);
    return file;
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
    // A short read still moves the position: whatever was left has been copied and consumed when
    // this returns false.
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
    // With 10 bytes and position 8, a request for 4 copies 2, and the next one returns 0, which is
    // the end.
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
    // Compared with what is left rather than by adding to the position, which could overflow. A
    // refused skip leaves the position where it was.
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
    // Erasing the entry also frees the bytes held for the stream.
    if (streams_.erase(file) == 0)
        return ForwardingFileAccess::Close(file);
    return CloseStream(file);
}

bool StreamInputs::ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset)
{
    Stream *stream = Find(file);
    if (stream == nullptr)
        return ForwardingFileAccess::ReadAt(file, buffer, size, offset);
    const std::string &bytes = stream->bytes;
    // The offset is checked first, so that the subtraction after it cannot wrap. Of 10 bytes, 2 at
    // offset 8 are served but 3 are refused, with nothing copied.
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes.size() ||
        size > bytes.size() - static_cast<size_t>(offset)) {
        errno = 0;
        return false;
    }
    std::memcpy(buffer, bytes.data() + offset, size);
    return true;
}
