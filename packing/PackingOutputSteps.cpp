// The steps every job's output goes through, whether it is a packed file
// or a record's contents: skipped when it stands already and is to be kept,
// created where it would not replace a file of the batch, committed in its
// target's place, noted as written for the rest of the batch, and reported
// as written (the merged file too, after each record added to it).
#include "PackingEngine.h"

#include "PackLog.h"

// With keep_existing, a target that stands already is reported and skipped
// before anything is read for it; true then.
bool PackingEngine::SkippedAsExisting(const std::string &target)
{
    if (!options_.keep_existing || !files_.Exists(target))
        return false;
    FailAndSkip(PackLog::ExistsKept(target));
    return true;
}

// Creates the output that is to replace target, unless that would destroy
// a file of the batch; logs why not when it cannot.
bool PackingEngine::OpenTarget(PendingOutput &output, const std::string &target)
{
    if (!BatchMayReplace(target)) {
        FailAndSkip(PackLog::WouldReplaceBatchFile(target));
        return false;
    }
    if (!output.Create(target)) {
        FailFile(PackLog::CannotOpen(target), target);
        return false;
    }
    return true;
}

// Puts the written output in its target's place, with the permissions its
// sources allow, and notes it as a file of this batch.
bool PackingEngine::CommitOutput(PendingOutput &file, const std::string &output, unsigned source_permissions)
{
    file.AddSource(source_permissions);
    if (!file.Commit()) {
        FailFile(PackLog::CannotWrite(output), output);
        return false;
    }
    NoteWritten(output);
    ReportWritten(output);
    return true;
}

// The one line that tells of a written output: a packed file or a record's
// contents once it stands in its target's place, the merged file once a
// record is added to it.
void PackingEngine::ReportWritten(const std::string &target)
{
    front_end_.AddLog(PackLog::Written(target));
}

// Without a batch, nothing is refused for being one of its files.
bool PackingEngine::BatchMayReplace(const std::string &target)
{
    return batch_ == nullptr || batch_->MayReplace(target, batch_item_);
}

void PackingEngine::NoteWritten(const std::string &target)
{
    if (batch_ != nullptr)
        batch_->NoteWritten(target, batch_item_);
}
