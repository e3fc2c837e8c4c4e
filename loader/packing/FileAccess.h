// The file operations the jobs use, with results instead of exceptions.
// SystemFileAccess() is the POSIX implementation; tests replace it to make
// any one call fail, and a fuzz target to serve a packed file from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using FileHandle = int;
constexpr FileHandle kNoFile = -1;

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // Opens an existing regular file for reading only; kNoFile on failure.
    virtual FileHandle OpenExisting(const std::string &path) = 0;

    // True when anything stands under path: a file, a folder, a symbolic
    // link (dangling or not, never followed).
    virtual bool Exists(const std::string &path) = 0;

    // Creates a new, empty file in the folder that will hold target, under a
    // name of its own that did not exist before, with the permissions of a
    // plain create. Its path goes to temp_path. kNoFile on failure.
    virtual FileHandle CreateBeside(const std::string &target, std::string &temp_path) = 0;

    // Reads or writes exactly size bytes; a short transfer is a failure.
    virtual bool Read(FileHandle file, void *buffer, size_t size) = 0;
    virtual bool Write(FileHandle file, const void *buffer, size_t size) = 0;

    virtual bool Size(FileHandle file, int64_t &size) = 0;

    // Cuts the file back to size bytes; later writes continue there.
    virtual bool Truncate(FileHandle file, int64_t size) = 0;

    virtual bool Close(FileHandle file) = 0;

    // Puts the file at from in the place of to, replacing what stood there
    // (a symbolic link included, never followed).
    virtual bool Replace(const std::string &from, const std::string &to) = 0;

    virtual void Remove(const std::string &path) = 0;
};
