// Inputs that cannot be read as files are: standard input, named by a path
// of the caller's choice ("-"), and a pipe, a terminal, a FIFO or a socket
// named by its path. Each is read to its end when it is opened and then
// served from memory, with a size, reads at any offset and skips, so that
// everything that reads a file whole reads a stream alike. Every other
// call goes to the file access beneath.
#pragma once

#include "ForwardingFileAccess.h"

#include <map>
#include <string>

class StreamInputs final : public ForwardingFileAccess {
public:
    StreamInputs(FileAccess &files, std::string standard_input)
        : ForwardingFileAccess(files), standard_input_(std::move(standard_input))
    {
    }

    FileHandle OpenExisting(const std::string &path) override;
    bool Read(FileHandle file, void *buffer, size_t size) override;
    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override;
    bool Size(FileHandle file, int64_t &size) override;
    bool Skip(FileHandle file, int64_t size) override;
    bool Facts(FileHandle file, FileFacts &facts) override;
    bool Close(FileHandle file) override;
    bool ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset) override;

private:
    struct Stream {
        std::string bytes;
        size_t position = 0;
        FileFacts facts;
    };

    // The stream open under this handle; nullptr for a file beneath.
    Stream *Find(FileHandle file);

    const std::string standard_input_;
    // Each stream under the handle ReadStreamToEnd gave it, which no file
    // beneath can have until Close. Made and ended on one thread; ReadAt
    // only looks.
    std::map<FileHandle, Stream> streams_;
};

// True when the path names standard input or anything but a regular file
// or a folder: what StreamInputs reads to its end.
bool IsStream(const std::string &path, const std::string &standard_input);
