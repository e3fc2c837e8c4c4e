// A file access that hands every call on to another one: the base of the
// test hooks that watch or stop a process at one of its file operations
// and otherwise leave the operations as they are.
#pragma once

#include "FileAccess.h"

// Passes each file operation unchanged to another FileAccess, so that a derived class overrides
// only the calls it wants to watch or stop. Arguments, results and out parameters go through as
// they are, and the class keeps no state but the reference. Wrappers can be stacked, since a
// wrapper is itself a FileAccess: a call that no layer stops runs from the outermost one down to
// the innermost object.
class ForwardingFileAccess : public FileAccess {
public:
    // Only a reference is kept, so files must outlive this object.
    explicit ForwardingFileAccess(FileAccess &files) : files_(files) {}

    bool HoldFolder(const std::string &folder) override { return files_.HoldFolder(folder); }
    void ReleaseFolder(const std::string &folder) override { files_.ReleaseFolder(folder); }
    void ExpectFolder(const std::string &folder, const FileFacts &facts) override
    {
        files_.ExpectFolder(folder, facts);
    }
    void ExpectFile(const std::string &path, const FileFacts &facts) override { files_.ExpectFile(path, facts); }
    FileHandle OpenExisting(const std::string &path) override { return files_.OpenExisting(path); }
    bool Exists(const std::string &path) override { return files_.Exists(path); }
    // temp_path goes down by reference, so a name that the wrapped object writes there reaches the
    // caller.
    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        return files_.CreateBeside(target, temp_path);
    }
    bool Read(FileHandle file, void *buffer, size_t size) override { return files_.Read(file, buffer, size); }
    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        return files_.Write(file, buffer, size);
    }
    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override
    {
        return files_.ReadSome(file, buffer, size);
    }
    bool Size(FileHandle file, int64_t &size) override { return files_.Size(file, size); }
    bool Skip(FileHandle file, int64_t size) override { return files_.Skip(file, size); }
    bool Facts(FileHandle file, FileFacts &facts) override { return files_.Facts(file, facts); }
    bool FactsAt(const std::string &path, bool follow_links, FileFacts &facts) override
    {
        return files_.FactsAt(path, follow_links, facts);
    }
    bool Truncate(FileHandle file, int64_t size) override { return files_.Truncate(file, size); }
    bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) override
    {
        return files_.PrepareReplace(file, target, sources);
    }
    bool Close(FileHandle file) override { return files_.Close(file); }
    bool Replace(const std::string &from, const std::string &to) override { return files_.Replace(from, to); }
    bool PlaceNew(const std::string &from, const std::string &to) override { return files_.PlaceNew(from, to); }
    void Remove(const std::string &path) override { files_.Remove(path); }
    // The answer is the wrapped object's, so a hook that must see every read has to override
    // ReadAt and MapForReading as well as Read and ReadSome.
    bool ReadsAtOffsets() const override { return files_.ReadsAtOffsets(); }
    bool ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset) override
    {
        return files_.ReadAt(file, buffer, size, offset);
    }
    // Stores through the returned memory make no call here, so a derived class sees the mapping
    // and its Unmap but not the single writes between them.
    uint8_t *MapForWriting(FileHandle file, size_t size) override { return files_.MapForWriting(file, size); }
    bool Unmap(uint8_t *map, size_t size) override { return files_.Unmap(map, size); }
    const uint8_t *MapForReading(FileHandle file, size_t size) override
    {
        return files_.MapForReading(file, size);
    }
    bool UnmapRead(const uint8_t *map, size_t size) override { return files_.UnmapRead(map, size); }

protected:
    // Lets an override do its own work and then hand the call on to the wrapped object.
    FileAccess &Beneath() { return files_; }

private:
    FileAccess &files_;
};
