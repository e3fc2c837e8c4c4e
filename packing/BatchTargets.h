// What one batch must not replace: a file that a later item of the batch
// names, and a file that another item of the batch has already written.
// Files are told apart by device and inode, never by how a path is spelled,
// so "./a", "a" and a symbolic link to it are the same file. The item being
// worked on may replace itself (a ".LZS" packed onto itself), but never a
// file that the batch has written, not even one it wrote itself: of two
// records of one name in a merged file the first stays, and the second is
// refused instead of losing it in silence.
#pragma once

#include "FileAccess.h"

#include <mutex>
#include <string>
#include <vector>

class BatchTargets {
public:
    // Takes note of every item of the batch as it stands before the batch.
    BatchTargets(FileAccess &files, const std::vector<std::string> &items);

    // False when replacing target while working on the item with this
    // index (-1 before the first) would destroy a later item of the batch or
    // a file that the batch has written. Safe to call from several threads.
    bool MayReplace(const std::string &target, int item);

    // True when target is a file that the batch has written.
    bool Wrote(const std::string &target);

    // Takes note of a target that the item has just written.
    void NoteWritten(const std::string &target, int item);

private:
    struct Entry {
        FileFacts file;
        int item;
    };

    // Called with lock_ held.
    bool WroteLocked(const FileFacts &facts) const;

    FileAccess &files_;
    std::mutex lock_;
    std::vector<Entry> items_;    // each item's file and, for a link, the link itself
    std::vector<Entry> written_;  // each written target and the item that wrote it
};
