// The system's file layer with chosen calls made to fail, each given as the
// nth call of one operation. It can also report another size for every file.
#pragma once

#include "FileAccess.h"
#include "PackingJobs.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <vector>

enum class FileOp {
    OpenExisting, CreateBeside, Read, Write, Size, Truncate, Close, Replace, ReadSome, PrepareReplace,
    ReadAt, MapForWriting, Unmap
};

class FaultyFiles final : public FileAccess {
public:
    struct Fault {
        FileOp op;
        int nth;
        bool operator<(const Fault &other) const
        {
            return op != other.op ? op < other.op : nth < other.nth;
        }
    };

    FaultyFiles() = default;
    FaultyFiles(FileOp op, int nth) : faults_{{op, nth}} {}
    explicit FaultyFiles(std::set<Fault> faults) : faults_(std::move(faults)) {}

    // Every Size call on a file opened by OpenExisting succeeds with this
    // value instead.
    std::optional<int64_t> reported_size;

    // Every file mapped by MapForWriting is cut to 0 bytes at once, so that
    // each write into the map faults.
    bool cut_maps = false;

    // Every file mapped by MapForWriting is cut by one byte at once: its
    // last page stays, so every write into the map lands, and the file
    // ends short.
    bool shorten_maps = false;

    // Called at the start of every call of an operation that can be made
    // to fail, on the calling thread, before the call goes on: a test's
    // way to hold a call until it has seen what it waits for.
    std::function<void(FileOp)> on_call;

    // The permission bits of the file at each successful Write call.
    std::vector<unsigned> modes_written;

    bool HoldFolder(const std::string &folder) override
    {
        held_.push_back(folder);
        return system_.HoldFolder(folder);
    }
    void ReleaseFolder(const std::string &folder) override
    {
        system_.ReleaseFolder(folder);
        released_.push_back(folder);
    }

    FileHandle OpenExisting(const std::string &path) override
    {
        FileHandle file = Fails(FileOp::OpenExisting) ? kNoFile : system_.OpenExisting(path);
        std::lock_guard<std::mutex> hold(lock_);
        if (file != kNoFile)
            opened_.insert(file);
        return file;
    }
    bool Exists(const std::string &path) override { return system_.Exists(path); }
    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        return Fails(FileOp::CreateBeside) ? kNoFile : system_.CreateBeside(target, temp_path);
    }
    bool Read(FileHandle file, void *buffer, size_t size) override
    {
        return !Fails(FileOp::Read) && system_.Read(file, buffer, size);
    }
    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        if (Fails(FileOp::Write) || !system_.Write(file, buffer, size))
            return false;
        FileFacts facts;
        if (system_.Facts(file, facts))
            modes_written.push_back(facts.permissions);
        return true;
    }
    int64_t ReadSome(FileHandle file, void *buffer, size_t size) override
    {
        return Fails(FileOp::ReadSome) ? -1 : system_.ReadSome(file, buffer, size);
    }
    bool Facts(FileHandle file, FileFacts &facts) override { return system_.Facts(file, facts); }
    bool FactsAt(const std::string &path, bool follow_links, FileFacts &facts) override
    {
        return system_.FactsAt(path, follow_links, facts);
    }
    bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) override
    {
        return !Fails(FileOp::PrepareReplace) && system_.PrepareReplace(file, target, sources);
    }
    bool Size(FileHandle file, int64_t &size) override
    {
        if (Fails(FileOp::Size))
            return false;
        if (reported_size && IsOpened(file)) {
            size = *reported_size;
            return true;
        }
        return system_.Size(file, size);
    }
    bool Truncate(FileHandle file, int64_t size) override
    {
        return !Fails(FileOp::Truncate) && system_.Truncate(file, size);
    }
    bool Close(FileHandle file) override
    {
        // The descriptor is closed either way, as close(2) does.
        {
            std::lock_guard<std::mutex> hold(lock_);
            opened_.erase(file);
        }
        bool closed = system_.Close(file);
        return !Fails(FileOp::Close) && closed;
    }
    bool Replace(const std::string &from, const std::string &to) override
    {
        return !Fails(FileOp::Replace) && system_.Replace(from, to);
    }
    bool PlaceNew(const std::string &from, const std::string &to) override
    {
        return !Fails(FileOp::Replace) && system_.PlaceNew(from, to);
    }
    bool Skip(FileHandle file, int64_t size) override { return system_.Skip(file, size); }
    bool ReadsAtOffsets() const override { return system_.ReadsAtOffsets(); }
    bool ReadAt(FileHandle file, void *buffer, size_t size, int64_t offset) override
    {
        return !Fails(FileOp::ReadAt) && system_.ReadAt(file, buffer, size, offset);
    }
    uint8_t *MapForWriting(FileHandle file, size_t size) override
    {
        if (Fails(FileOp::MapForWriting))
            return nullptr;
        uint8_t *map = system_.MapForWriting(file, size);
        if (map != nullptr && cut_maps)
            system_.Truncate(file, 0);
        if (map != nullptr && shorten_maps)
            system_.Truncate(file, static_cast<int64_t>(size) - 1);
        return map;
    }
    bool Unmap(uint8_t *map, size_t size) override
    {
        // The map goes either way, as munmap(2) unmaps it.
        bool whole = system_.Unmap(map, size);
        return !Fails(FileOp::Unmap) && whole;
    }
    void Remove(const std::string &path) override { system_.Remove(path); }

    // The folders held and released, in order.
    const std::vector<std::string> &Held() const { return held_; }
    const std::vector<std::string> &Released() const { return released_; }

    int Calls(FileOp op) const
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = calls_.find(op);
        return found == calls_.end() ? 0 : found->second;
    }

private:
    bool IsOpened(FileHandle file) const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return opened_.count(file) != 0;
    }

    // Large reads call ReadAt from several threads at once.
    bool Fails(FileOp op)
    {
        if (on_call)
            on_call(op);
        std::lock_guard<std::mutex> hold(lock_);
        int nth = ++calls_[op];
        return faults_.count({op, nth}) != 0;
    }

    FileAccess &system_ = SystemFileAccess();
    mutable std::mutex lock_;
    std::set<Fault> faults_;
    std::map<FileOp, int> calls_;
    std::set<FileHandle> opened_;  // by OpenExisting, still open
    std::vector<std::string> held_;
    std::vector<std::string> released_;
};
