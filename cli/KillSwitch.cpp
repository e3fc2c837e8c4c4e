/*
 * Wraps a file access so that the process ends itself on the first write to one chosen output.
 * CreateBeside remembers the handle made for a target of that name, and Write compares each handle
 * it gets with the remembered one.
 */
#include "KillSwitch.h"

#include "ForwardingFileAccess.h"
#include "PackNames.h"
#include "SuddenEnd.h"

#include <cstdlib>
#include <string>

namespace {

// Outputs are written the plain way, never mapped, so that their first
// bytes always pass through Write.
class KillingFileAccess final : public ForwardingFileAccess {
public:
    KillingFileAccess(FileAccess &files, std::string name) : ForwardingFileAccess(files), name_(std::move(name)) {}

    FileHandle CreateBeside(const std::string &target, std::string &temp_path) override
    {
        FileHandle file = ForwardingFileAccess::CreateBeside(target, temp_path);
        if (file != kNoFile && NamePart(target) == name_)
            doomed_ = file;
        return file;
    }

    bool Write(FileHandle file, const void *buffer, size_t size) override
    {
        bool written = ForwardingFileAccess::Write(file, buffer, size);
        // The bytes have been handed on by now, so the temporary file is left as that write made
        // it.
        if (file == doomed_)
            EndThisProcessAtOnce();
        return written;
    }

    bool ReadsAtOffsets() const override { return false; }
    uint8_t *MapForWriting(FileHandle, size_t) override { return nullptr; }

private:
    const std::string name_;
    FileHandle doomed_ = kNoFile;
};

}  // namespace

FileAccess &KillingAtFirstWrite(FileAccess &files)
{
    const char *name = std::getenv("TESSEL_TEST_KILL_WRITING");
    if (name == nullptr || *name == '\0')
        return files;
    // Made once, on the first call that gets here; later calls return the same object, still bound
    // to the first files and name.
    static KillingFileAccess killing(files, name);
    return killing;
}
