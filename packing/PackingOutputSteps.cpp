// The steps every job's output goes through, whether it is a packed file
// or a record's contents: skipped when it stands already and is to be kept
// or when the batch has written it, created where it would not replace a file of the batch, committed in its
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

// A target that the batch has written already is refused before anything
// is made for it, so that no file of the batch is lost; true then.
bool PackingEngine::SkippedAsWritten(const std::string &target)
{
    if (batch_ == nullptr || !batch_->Wrote(target))
        return false;
    FailAndSkip(PackLog::WouldReplaceBatchFile(target));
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
// source allows, and notes it as a file of this batch.
bool PackingEngine::CommitOutput(PendingOutput &file, const std::string &output, const FileFacts &source)
{
    file.AddSource(source);
    if (!CommitInPlace(file)) {
        const int error = errno;
        kept_at_commit_ = file.TargetStood();
        // A target that came meanwhile is kept as -n asks: no system error.
        FailAndSkip(CommitFailure(file, output), output, kept_at_commit_ ? 0 : error);
        return false;
    }
    NoteWritten(output);
    ReportWritten(output);
    return true;
}

// With keep_existing a target is kept even when it comes only while its
// output is made: the output then takes its place only where none stands.
bool PackingEngine::CommitInPlace(PendingOutput &file)
{
    return options_.keep_existing ? file.CommitNew() : file.Commit();
}

// Why an output could not take its target's place.
std::string PackingEngine::CommitFailure(const PendingOutput &file, const std::string &target)
{
    return file.TargetStood() ? PackLog::ExistsKept(target) : PackLog::CannotWrite(target);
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
