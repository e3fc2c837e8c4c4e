// The system's file layer with chosen calls made to fail, each given as the
// nth call of one operation. It can also report another size for every file.
#pragma once

#include "FileAccess.h"
#include "PackingJobs.h"

#include <map>
#include <set>
#include <optional>
#include <string>

enum class FileOp { OpenExisting, CreateBeside, Read, Write, Size, Truncate, Close, Replace };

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

    // Every Size call succeeds with this value instead.
    std::optional<int64_t> reported_size;

    FileHandle OpenExisting(const std::string &path) override
    {
        return Fails(FileOp::OpenExisting) ? kNoFile : system_.OpenExisting(path);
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
        return !Fails(FileOp::Write) && system_.Write(file, buffer, size);
    }
    bool Size(FileHandle file, int64_t &size) override
    {
        if (Fails(FileOp::Size))
            return false;
        if (reported_size) {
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
        bool closed = system_.Close(file);
        return !Fails(FileOp::Close) && closed;
    }
    bool Replace(const std::string &from, const std::string &to) override
    {
        return !Fails(FileOp::Replace) && system_.Replace(from, to);
    }
    void Remove(const std::string &path) override { system_.Remove(path); }

    int Calls(FileOp op) const
    {
        auto found = calls_.find(op);
        return found == calls_.end() ? 0 : found->second;
    }

private:
    bool Fails(FileOp op)
    {
        int nth = ++calls_[op];
        return faults_.count({op, nth}) != 0;
    }

    FileAccess &system_ = SystemFileAccess();
    std::set<Fault> faults_;
    std::map<FileOp, int> calls_;
};
