// The outputs of "encode -c" and "decode -c": every output the jobs make
// is standard output, written in place as the jobs write it, and nothing on
// disk is made, replaced or removed. A failed write there (a closed pipe, a
// full disk) fails as the write of any output does. Reads go to the file
// access beneath.
#pragma once

#include "ForwardingFileAccess.h"

#include <cstdint>
#include <map>

class StandardOutputTargets final : public ForwardingFileAccess {
public:
    using ForwardingFileAccess::ForwardingFileAccess;

    // No target stands anywhere, so none is kept or told apart from the
    // batch's files: nothing of the batch is replaced.
    bool Exists(const std::string &) override { return false; }
    bool FactsAt(const std::string &, bool, FileFacts &) override;

    // A copy of standard output, under the target's own name.
    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override;
    bool PrepareReplace(FileHandle, const std::string &, const OutputSources &) override { return true; }
    bool Replace(const std::string &, const std::string &) override { return true; }
    bool PlaceNew(const std::string &, const std::string &) override { return true; }
    void Remove(const std::string &) override {}

    // An output's size is what was written to it: the jobs check it before
    // the commit, and a pipe has no size of its own.
    bool Write(FileHandle file, const void *buffer, size_t size) override;
    bool Size(FileHandle file, int64_t &size) override;
    bool Close(FileHandle file) override;

    // What was written cannot be taken back, nor written in a map.
    bool Truncate(FileHandle, int64_t) override;
    uint8_t *MapForWriting(FileHandle, size_t) override { return nullptr; }

private:
    std::map<FileHandle, int64_t> written_;  // the open copies of standard output
};
