#include "KillSwitch.h"

#include "PackNames.h"
#include "PackingJobs.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class KillingFileAccess final : public FileAccess {
public:
    KillingFileAccess(FileAccess &files, std::string name) : files_(files), name_(std::move(name)) {}

    bool HoldFolder(const std::string &folder) override { return files_.HoldFolder(folder); }
    void ReleaseFolder(const std::string &folder) override { files_.ReleaseFolder(folder); }
    void ExpectFolder(const std::string &folder, const FileFacts &facts) override
    {
        files_.ExpectFolder(folder, facts);
    }
    FileHandle OpenExisting(const std::string &path) override { return files_.OpenExisting(path); }
    bool Exists(const std::string &path) override { return files_.Exists(path); }

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        FileHandle file = files_.CreateBeside(target, temp_path);
        if (file != kNoFile && NamePart(target) == name_)
            doomed_ = file;
        return file;
    }

    bool Read(FileHandle file, void *buffer, size_t size) override { return files_.Read(file, buffer, size); }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        bool written = files_.Write(file, buffer, size);
        if (file == doomed_)
            kill(getpid(), SIGKILL);
        return written;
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
    bool PrepareReplace(FileHandle file, const std::string &target, unsigned source_permissions) override
    {
        return files_.PrepareReplace(file, target, source_permissions);
    }
    bool Close(FileHandle file) override { return files_.Close(file); }
    bool Replace(const std::string &from, const std::string &to) override { return files_.Replace(from, to); }
    void Remove(const std::string &path) override { files_.Remove(path); }

private:
    FileAccess &files_;
    const std::string name_;
    FileHandle doomed_ = kNoFile;
};

}  // namespace

FileAccess &FilesOfThisProcess()
{
    const char *name = std::getenv("TESSEL_TEST_KILL_WRITING");
    if (name == nullptr || *name == '\0')
        return SystemFileAccess();
    static KillingFileAccess files(SystemFileAccess(), name);
    return files;
}
