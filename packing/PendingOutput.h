// An output file that replaces its target only once it is complete: the
// bytes go to a new temporary file beside the target, which is renamed onto
// the target after the last write and a clean close. Until then the target
// stays as it was; an output given up leaves no temporary behind. Before the
// rename the output gets the permissions it is to have at the target, and
// one that does not hold all that was written is not renamed.
// A large write, and the work before the rename (the map's end, the flush
// to disk, the close), keep responsive meanwhile.
#pragma once

#include "FileAccess.h"
#include "OutputSources.h"
#include "ResponsiveWait.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class PendingOutput {
public:
    explicit PendingOutput(FileAccess &files, KeepResponsive keep_responsive = {})
        : files_(files), keep_responsive_(std::move(keep_responsive))
    {
    }
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;
    ~PendingOutput() { Abandon(); }

    bool Create(const std::string &target);
    bool IsOpen() const { return file_ != kNoFile; }
    bool Write(const void *data, size_t size);

    // The output holds data of the file these facts describe: the target is
    // made readable and writable by no more people than that file (its
    // owner's bits aside).
    void AddSource(const FileFacts &source) { sources_.Add(source); }

    // Gives the output size bytes and maps them, for a caller that fills
    // them in place instead of writing them; nullptr when the file layer
    // cannot, the output then still open and empty. The map ends at
    // Commit, at Abandon, or before at Unmap.
    uint8_t *Map(size_t size);

    // Ends the map; false when a byte of it did not reach the output.
    bool Unmap();

    // Cuts the output back to its first size bytes.
    bool Truncate(int64_t size);

    // Closes the output and puts it in the target's place. On failure the
    // temporary file is removed and the target left alone.
    bool Commit() { return Finish(true); }

    // Like Commit, but only where no target stands, not even one that came
    // after any check before; such a target is kept, and TargetStood tells
    // so.
    bool CommitNew() { return Finish(false); }
    bool TargetStood() const { return target_stood_; }

    // Closes the output and removes it; the target is left alone.
    void Abandon();

private:
    bool Finish(bool replacing);
    bool HoldsWhatWasWritten();

    // Writes from this size on keep responsive, and so does the commit of
    // an output that large (its flush to disk); a smaller one ends long
    // before a window has to answer again, and a thread for it would
    // cost a batch of small files more than its flushes.
    static constexpr size_t kLargeWrite = size_t{4} << 20;

    FileAccess &files_;
    const KeepResponsive keep_responsive_;
    FileHandle file_ = kNoFile;
    uint8_t *map_ = nullptr;
    size_t map_size_ = 0;
    size_t output_size_ = 0;  // bytes written or mapped since Create
    bool map_whole_ = true;  // every byte of the maps so far reached the output
    bool target_stood_ = false;  // a target that CommitNew found was kept
    std::string temp_path_;
    std::string target_;
    OutputSources sources_;
};
