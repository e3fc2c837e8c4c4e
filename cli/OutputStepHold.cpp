/*
 * Passes file calls on and, after those that touch an output, stops until the other end of a
 * socket answers. CreateBeside notes each temporary file's handle and path, which later calls use
 * to tell outputs from other files. The handle is dropped at Close, the path at Replace or Remove.
 * One mutex guards both sets and the socket, and it is not recursive, so no method may hold it
 * when calling Hold.
 */
#include "OutputStepHold.h"

#include "ForwardingFileAccess.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <sys/socket.h>

namespace {

class HoldingFileAccess final : public ForwardingFileAccess {
public:
    HoldingFileAccess(FileAccess &files, int socket) : ForwardingFileAccess(files), socket_(socket) {}

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        FileHandle file = ForwardingFileAccess::CreateBeside(target, temp_path);
        if (file != kNoFile) {
            // The block ends the lock before Hold below takes the same mutex; without it the
            // thread would block on itself.
            std::lock_guard<std::mutex> lock(mutex_);
            temporary_files_.insert(file);
            temporary_paths_.insert(temp_path);
        }
        Hold(file != kNoFile, 'c');
        return file;
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        bool written = ForwardingFileAccess::Write(file, buffer, size);
        // The step is told whether or not the write succeeded; only the handle decides.
        Hold(IsTemporary(file), 'w');
        return written;
    }

    uint8_t *MapForWriting(FileHandle file, size_t size) override
    {
        uint8_t *map = ForwardingFileAccess::MapForWriting(file, size);
        Hold(map != nullptr, 'm');
        return map;
    }

    bool Unmap(uint8_t *map, size_t size) override
    {
        bool whole = ForwardingFileAccess::Unmap(map, size);
        // There is no handle here to look up, so each unmapping counts as an output's step.
        Hold(true, 'u');
        return whole;
    }

    bool Truncate(FileHandle file, int64_t size) override
    {
        bool cut = ForwardingFileAccess::Truncate(file, size);
        Hold(IsTemporary(file), 't');
        return cut;
    }

    bool PrepareReplace(FileHandle file, const std::string &target, const OutputSources &sources) override
    {
        bool ready = ForwardingFileAccess::PrepareReplace(file, target, sources);
        Hold(true, 'p');
        return ready;
    }

    bool Close(FileHandle file) override
    {
        // Forgotten before the close: once closed, the handle's value may be given to another
        // file, which would then pass for an output or lose its own entry.
        bool temporary = Forget(file);
        bool closed = ForwardingFileAccess::Close(file);
        Hold(temporary, 'k');
        return closed;
    }

    bool Replace(const std::string &from, const std::string &to) override
    {
        bool temporary = Forget(from);
        bool replaced = ForwardingFileAccess::Replace(from, to);
        Hold(temporary, 'r');
        return replaced;
    }

    void Remove(const std::string &path) override
    {
        bool temporary = Forget(path);
        ForwardingFileAccess::Remove(path);
        Hold(temporary, 'x');
    }

private:
    bool IsTemporary(FileHandle file)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return temporary_files_.count(file) != 0;
    }

    bool Forget(FileHandle file)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return temporary_files_.erase(file) != 0;
    }

    bool Forget(const std::string &path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return temporary_paths_.erase(path) != 0;
    }

    // Tells of the step and waits for the answer; a step of another file
    // goes by.
    void Hold(bool on_an_output, char step)
    {
        if (!on_an_output)
            return;
        // Held through the whole exchange, so that with several threads each answer belongs to the
        // step just sent. Other threads that look up or note a temporary file wait meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        if (socket_ < 0)
            return;
        char answer = 0;
        ssize_t got = -1;
        // MSG_NOSIGNAL makes a closed other end show as a failed send instead of a SIGPIPE that
        // would end the process. A receive broken off by a signal is tried again.
        if (send(socket_, &step, 1, MSG_NOSIGNAL) == 1)
            do
                got = recv(socket_, &answer, 1, 0);
            while (got < 0 && errno == EINTR);
        // Zero means the other end was closed, -1 that sending or receiving failed. Either way the
        // socket is given up, and later steps return at once.
        if (got != 1)
            socket_ = -1;
    }

    std::mutex mutex_;
    int socket_;
    std::set<FileHandle> temporary_files_;
    std::set<std::string> temporary_paths_;
};

}  // namespace

FileAccess &HoldingAtOutputSteps(FileAccess &files)
{
    const char *socket = std::getenv("TESSEL_TEST_HOLD_STEPS");
    if (socket == nullptr || *socket == '\0')
        return files;
    static HoldingFileAccess holding(files, std::atoi(socket));
    return holding;
}
