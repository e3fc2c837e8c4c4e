// A file layer held in memory for the fuzz targets: one packed file to read,
// and the files the job writes kept as byte strings. It checks how the job
// uses it: a handle used after its close, a write to the packed file or a
// temporary renamed while still open ends the run at once. One chosen call
// can be made to fail, as a full disk or a failing medium would.
#pragma once

#include "FileAccess.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// ReadSome counts as Read. kCount is no call: it sizes the counters and stands for "none chosen"
// in failing_.
enum class FileCall { OpenExisting, CreateBeside, Read, Write, Size, Truncate, Close, Replace, PrepareReplace, kCount };

// A handle leads through open_ either to the packed file or to a temporary, whose bytes lie in
// temporaries_ under its path. Replace moves those bytes to written_; until then Exists and
// FactsAt do not see them.
class MemoryFiles final : public FileAccess {
public:
    // The bytes are copied, so data need not outlive this call.
    MemoryFiles(std::string packed_path, const uint8_t *data, size_t size)
        : packed_path_(std::move(packed_path)), packed_(reinterpret_cast<const char *>(data), size)
    {
    }

    // The nth call (from 1) of the kind fails; a failing Close still closes.
    void FailCall(FileCall call, int nth)
    {
        // Calls are counted from construction, so those made before this one count towards nth. A
        // second FailCall takes the place of the first.
        failing_ = call;
        failing_nth_ = nth;
    }

    FileHandle OpenExisting(const std::string &path) override
    {
        // Fails comes first, so an attempt at some other path is counted too.
        if (Fails(FileCall::OpenExisting) || path != packed_path_)
            return kNoFile;
        return NewHandle(true);
    }

    bool Exists(const std::string &path) override
    {
        if (path == packed_path_)
            return true;
        for (const auto &[target, contents] : written_)
            if (target == path)
                return true;
        return false;
    }

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        if (Fails(FileCall::CreateBeside))
            return kNoFile;
        size_t slash = target.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        // Named before NewHandle raises next_handle_, so the temporary bears its own handle's
        // number: target "a/out" with next_handle_ 4 gives "a/.temporary-4".
        temp_path = folder + ".temporary-" + std::to_string(next_handle_);
        FileHandle handle = NewHandle(false);
        open_[handle].temp_path = temp_path;
        temporaries_[temp_path] = std::string();
        return handle;
    }

    bool Read(FileHandle file, void *buffer, size_t size) override
    {
        Handle &handle = Open(file);
        if (!handle.reading)
            std::abort();
        // All or nothing: a read past the end fails and leaves the position where it was. The
        // position never passes the packed size, so the subtraction cannot wrap.
        if (Fails(FileCall::Read) || size > packed_.size() - handle.position)
            return false;
        std::memcpy(buffer, packed_.data() + handle.position, size);
        handle.position += size;
        return true;
    }

    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override
    {
        Handle &handle = Open(file);
        if (!handle.reading)
            std::abort();
        size_t left = packed_.size() - handle.position;
        if (Fails(FileCall::Read))
            return -1;
        // A read is cut to what is left: at position 8 of 10 bytes, asking for 5 gives 2, and the
        // next gives 0. Only a chosen failure gives -1.
        size = size < left ? size : left;
        std::memcpy(buffer, packed_.data() + handle.position, size);
        handle.position += size;
        return static_cast<int64_t>(size);
    }

    // The packed file is inode 1, each file put in place the next number.
    bool Facts(FileHandle file, FileFacts &facts) override
    {
        Handle &handle = Open(file);
        // A temporary has inode 0 until it is put in place.
        facts = {1, handle.reading ? 1u : 0u, 0644};
        return true;
    }

    bool FactsAt(const std::string &path, bool, FileFacts &facts) override
    {
        // Searched from the newest, so a target written twice gives its latest facts, and a file
        // put at the packed path hides the packed one. The first file written has inode 2.
        for (size_t i = written_.size(); i-- > 0;)
            if (written_[i].first == path) {
                facts = {1, 2 + i, 0644};
                return true;
            }
        // Facts are filled in even for an unknown path; the result alone tells whether they hold.
        facts = {1, 1, 0644};
        return path == packed_path_;
    }

    bool PrepareReplace(FileHandle file, const std::string &, const OutputSources &) override
    {
        // The temporary must still be open here: Open aborts on a closed handle.
        if (Open(file).reading)
            std::abort();
        return !Fails(FileCall::PrepareReplace);
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        Handle &handle = Open(file);
        if (handle.reading)
            std::abort();
        if (Fails(FileCall::Write))
            return false;
        // The entry is there as long as the handle is open, since Replace and Remove abort on an
        // open temporary. Write and Truncate both leave the position at the end of the contents,
        // so the bytes are appended.
        std::string &contents = temporaries_.at(handle.temp_path);
        contents.resize(handle.position);
        contents.append(static_cast<const char *>(buffer), size);
        handle.position = contents.size();
        return true;
    }

    bool Size(FileHandle file, int64_t &size) override
    {
        Handle &handle = Open(file);
        if (Fails(FileCall::Size))
            return false;
        size = static_cast<int64_t>(handle.reading ? packed_.size() : temporaries_.at(handle.temp_path).size());
        return true;
    }

    bool Truncate(FileHandle file, int64_t size) override
    {
        Handle &handle = Open(file);
        if (handle.reading || size < 0)
            std::abort();
        if (Fails(FileCall::Truncate))
            return false;
        // A size beyond the end fills up with zero bytes. Writing goes on from the new end.
        temporaries_.at(handle.temp_path).resize(static_cast<size_t>(size));
        handle.position = static_cast<size_t>(size);
        return true;
    }

    bool Close(FileHandle file) override
    {
        // Called for its check alone: closing a handle twice aborts.
        Open(file);
        open_.erase(file);
        return !Fails(FileCall::Close);
    }

    bool Replace(const std::string &from, const std::string &to) override
    {
        auto temporary = temporaries_.find(from);
        if (temporary == temporaries_.end() || IsOpenTemporary(from))
            std::abort();
        // On failure the temporary stays, and NoTemporaryLeft is false until the job removes it or
        // a later Replace succeeds.
        if (Fails(FileCall::Replace))
            return false;
        // An earlier entry for the same target is kept, so written_ records each replacement and
        // not just the final state.
        written_.emplace_back(to, std::move(temporary->second));
        temporaries_.erase(temporary);
        return true;
    }

    bool PlaceNew(const std::string &from, const std::string &to) override
    {
        // When the target exists, Replace is not reached: from is not checked, the temporary stays
        // and no Replace call is counted.
        return !Exists(to) && Replace(from, to);
    }

    void Remove(const std::string &path) override
    {
        if (IsOpenTemporary(path))
            std::abort();
        // A path that is no temporary is passed over silently; packed and written files are not
        // touched.
        temporaries_.erase(path);
    }

    // The files put in their targets' places, in order: target, contents.
    const std::vector<std::pair<std::string, std::string>> &Written() const { return written_; }

    bool AllClosed() const { return open_.empty(); }
    bool NoTemporaryLeft() const { return temporaries_.empty(); }

private:
    struct Handle {
        // For the packed file, position is the next byte to read and temp_path is empty; for a
        // temporary, position is its length.
        bool reading = false;
        size_t position = 0;
        std::string temp_path;
    };

    bool Fails(FileCall call)
    {
        int &made = calls_[static_cast<size_t>(call)];
        // The count goes up before the kind is compared, so it covers all kinds. Only one call
        // fails: with Write and 3, the third Write fails and the fourth goes through. Counts start
        // at 1, so the initial nth of 0 matches nothing.
        return ++made == failing_nth_ && call == failing_;
    }

    FileHandle NewHandle(bool reading)
    {
        // Numbers are not given out again, so a handle used after its close is caught in Open
        // instead of reaching a later file.
        FileHandle file = next_handle_++;
        open_[file].reading = reading;
        return file;
    }

    Handle &Open(FileHandle file)
    {
        auto found = open_.find(file);
        if (found == open_.end())
            std::abort();
        return found->second;
    }

    bool IsOpenTemporary(const std::string &path) const
    {
        for (const auto &[file, handle] : open_)
            if (!handle.reading && handle.temp_path == path)
                return true;
        return false;
    }

    std::string packed_path_;
    std::string packed_;
    FileHandle next_handle_ = 3;
    std::map<FileHandle, Handle> open_;
    // Contents by temporary path; they outlive the handle, from CreateBeside until Replace or
    // Remove.
    std::map<std::string, std::string> temporaries_;
    std::vector<std::pair<std::string, std::string>> written_;
    FileCall failing_ = FileCall::kCount;
    int failing_nth_ = 0;
    int calls_[static_cast<size_t>(FileCall::kCount)] = {};
};
