// The file operations the jobs use, with results instead of exceptions.
// SystemFileAccess() is the POSIX implementation (posix/); tests replace it
// to make any one call fail, and a fuzz target to serve a packed file from
// memory.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

class OutputSources;

using FileHandle = int;
constexpr FileHandle kNoFile = -1;

// What tells one file from another, and who may read and write it.
struct FileFacts {
    uint64_t device = 0;
    uint64_t inode = 0;
    unsigned permissions = 0;  // the mode's permission bits
    unsigned owner = 0;        // user and group ids
    unsigned group = 0;

    bool SameFile(const FileFacts &other) const { return device == other.device && inode == other.inode; }
};

// A call that fails leaves errno at the system's reason, or at 0 when no
// system call failed (fewer bytes there than asked for).
class FileAccess {
public:
    virtual ~FileAccess() = default;

    // Holds the folder open until as many ReleaseFolder calls: meanwhile
    // every file that these calls open, make, look at or rename directly in
    // it is reached through that one descriptor, so that the folder's path
    // given to another folder (a symbolic link put in its place) changes
    // nothing. A folder is named as the part of a path before its last "/"
    // ("." for a path without one). False when the folder cannot be opened;
    // nothing can then be opened or made in it until it is released. Without
    // folders of its own, a layer holds nothing.
    virtual bool HoldFolder(const std::string &folder)
    {
        (void)folder;
        return true;
    }
    virtual void ReleaseFolder(const std::string &folder) { (void)folder; }

    // From now on the folder of this name must be the one these facts
    // describe (its device and inode): one that is found there in its place
    // is not opened, as if the folder could not be. What a folder walk found
    // is thus what is packed, whatever was put under its name since.
    virtual void ExpectFolder(const std::string &folder, const FileFacts &facts)
    {
        (void)folder;
        (void)facts;
    }

    // From now on the file at this path must be the one these facts
    // describe: OpenExisting opens it without following a symbolic link
    // put in its place, and refuses any other file found under its name,
    // as if it could not be opened. What a folder walk found is thus what
    // is read.
    virtual void ExpectFile(const std::string &path, const FileFacts &facts)
    {
        (void)path;
        (void)facts;
    }

    // Opens an existing regular file for reading only; kNoFile on failure.
    virtual FileHandle OpenExisting(const std::string &path) = 0;

    // True when anything stands under path: a file, a folder, a symbolic
    // link (dangling or not, never followed). A system layer tells it by
    // the entry's facts.
    virtual bool Exists(const std::string &path)
    {
        FileFacts facts;
        return FactsAt(path, false, facts);
    }

    // Creates a new, empty file in the folder that will hold target, under a
    // name of its own that did not exist before, readable and writable by
    // its owner only. Its path goes to temp_path. kNoFile on failure, and
    // when the file at target may not be written by the user.
    virtual FileHandle CreateBeside(const std::string &target, std::string &temp_path) = 0;

    // Reads or writes exactly size bytes; a short transfer is a failure. A
    // system layer reads by ReadSome until size bytes are in.
    virtual bool Read(FileHandle file, void *buffer, size_t size)
    {
        auto *at = static_cast<char *>(buffer);
        while (size > 0) {
            int64_t got = ReadSome(file, at, size);
            if (got == 0)
                errno = 0;  // fewer bytes than asked for
            if (got <= 0)
                return false;
            at += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }
    virtual bool Write(FileHandle file, const void *buffer, size_t size) = 0;

    // Reads what is there, up to size bytes: the number read, 0 at the end
    // of the file, -1 on failure.
    virtual int64_t ReadSome(FileHandle file, void *buffer, size_t size) = 0;

    virtual bool Size(FileHandle file, int64_t &size) = 0;

    // Moves past size bytes without handing them over; false when fewer are
    // left. Reads them in pieces unless the implementation can seek.
    virtual bool Skip(FileHandle file, int64_t size)
    {
        char piece[65536];
        while (size > 0) {
            size_t step = size < static_cast<int64_t>(sizeof piece) ? static_cast<size_t>(size) : sizeof piece;
            if (!Read(file, piece, step))
                return false;
            size -= static_cast<int64_t>(step);
        }
        return true;
    }

    // The facts of an open file, and of the entry at path (a symbolic link
    // itself unless follow_links); false when there is nothing to describe.
    virtual bool Facts(FileHandle file, FileFacts &facts) = 0;
    virtual bool FactsAt(const std::string &path, bool follow_links, FileFacts &facts) = 0;

    // The facts of an open file, or none where they cannot be taken: facts
    // that cannot be taken grant no one anything.
    FileFacts FactsOrNone(FileHandle file)
    {
        FileFacts facts;
        return Facts(file, facts) ? facts : FileFacts();
    }

    // Cuts the file back to size bytes; later writes continue there.
    virtual bool Truncate(FileHandle file, int64_t size) = 0;

    // Readies a file made by CreateBeside to take target's place. Replacing
    // a file, it takes that file's permission bits, and its owner and group
    // where the process may set them and that owner could read every
    // source, and is flushed to disk. Otherwise it gets the bits of a plain
    // create, as the running user. Either way the group's and others' bits
    // are then narrowed to what the sources grant (OutputSources); the
    // owner's stay.
    virtual bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) = 0;

    virtual bool Close(FileHandle file) = 0;

    // Puts the file at from in the place of to, replacing what stood there
    // (a symbolic link included, never followed).
    virtual bool Replace(const std::string &from, const std::string &to) = 0;

    // Puts the file at from at to only where nothing stands there, not even
    // one that came after any check before: false, and what stands there
    // kept, when something does or the file cannot be put there.
    virtual bool PlaceNew(const std::string &from, const std::string &to) = 0;

    virtual void Remove(const std::string &path) = 0;

    // Large transfers. An implementation that says ReadsAtOffsets reads
    // exactly size bytes from offset with ReadAt, without moving the file's
    // position, and may be called from several threads at once.
    virtual bool ReadsAtOffsets() const { return false; }
    virtual bool ReadAt(FileHandle, void *, size_t, int64_t) { return false; }

    // Gives a file made by CreateBeside the size size, its room reserved on
    // the disk, and maps it for writing: nullptr when that cannot be done,
    // and the file is then empty again. A page that cannot be written after
    // all does not end the process; Unmap then tells of it. Unmap is true
    // when everything written into the map went to the file.
    virtual uint8_t *MapForWriting(FileHandle, size_t) { return nullptr; }
    virtual bool Unmap(uint8_t *, size_t) { return false; }

    // Maps the first size bytes of a file opened by OpenExisting for
    // reading, in place of reading them: nullptr when that cannot be done,
    // and the file is then read. A page that is gone when it is read (the
    // file was cut short meanwhile) does not end the process: it reads as
    // zeros, and UnmapRead then tells of it. UnmapRead is true when every
    // page of the map was there when it was read.
    virtual const uint8_t *MapForReading(FileHandle, size_t) { return nullptr; }
    virtual bool UnmapRead(const uint8_t *, size_t) { return false; }
};
