// Unpacking one packed file: every record, in order, into a file of its own
// in the packed file's folder (or a chosen one), until the last record or
// the first failure.
#include "PackingEngine.h"

#include "HeldFolder.h"
#include "NameRefusals.h"
#include "PackLog.h"
#include "PackNames.h"
#include "StoredNameText.h"
#include "PagesAhead.h"
#include "StreamBounds.h"

#include <cerrno>

// Where a record of the packed file goes: into the chosen output folder, or
// else beside the packed file.
std::string PackingEngine::OutputFor(const std::string &packed, const std::string &name) const
{
    if (options_.output_folder.empty())
        return OutputPath(packed, name);
    return PathInFolder(options_.output_folder, name);
}

std::string PackingEngine::OutputFolderFor(const std::string &packed) const
{
    return options_.output_folder.empty() ? FolderPart(packed) : options_.output_folder;
}

// A record whose name cannot be a file's here is logged and skipped, and
// the walk goes on: the next may be fine; true then.
bool PackingEngine::RefusedForItsName(const std::string &output)
{
    const std::string refusal = OutputNameRefusal(output);
    if (refusal.empty())
        return false;
    FailAndSkip(refusal);
    return true;
}

// Logs why the walk cannot go on; false when it can.
bool PackingEngine::ReportWalkFailure(WalkStep step, const std::string &packed, const RecordWalk &walk)
{
    switch (step) {
    case WalkStep::Ready:
        return false;
    case WalkStep::ReadFailed:
        FailFile(PackLog::CannotRead(packed), packed);
        break;
    case WalkStep::NoHeader:
        Fail(PackLog::kNoHeader);
        front_end_.AddFailure(PackLog::PositionAt(walk.HeaderOffset()));
        break;
    case WalkStep::WrongVersion:
        Fail(PackLog::kWrongVersion);
        break;
    case WalkStep::BlankName:
        Fail(PackLog::kNameBlanked);
        break;
    case WalkStep::NameNotText:
        Fail(PackLog::kStoredNameOutsideCodePage);
        break;
    case WalkStep::OutOfMemory:
        FailAndSkip(PackLog::NoMemory(packed));
        break;
    }
    return true;
}

// A compressed record is decoded straight into its output file where its
// size is worth a map and the file layer can make one: its bytes are then
// written once, not into a buffer and copied from there. Else it is decoded
// into OutBuf and written from there.
bool PackingEngine::RestoreRecord(const std::string &packed, const std::string &output, RecordWalk &walk)
{
    if (Header.Compressed == 0)
        return WriteContents(packed, output, walk);
    if (!StreamAccepted())
        return false;
    PendingOutput file(files_, keep_responsive_);
    const uint32_t declared = codec_.GetMaxDecoded(payload_in_);
    if (uint8_t *contents = CreateInPlace(file, output, declared))
        return DecodeInPlace(file, contents, declared, packed, output, walk);
    return DecodePayload(packed, walk) && WriteContents(packed, output, walk);
}

// A stream that cannot hold the size it declares fails before anything is
// allocated for it.
bool PackingEngine::StreamAccepted()
{
    if (StreamIsPlausible(payload_in_, static_cast<uint32_t>(InSize)))
        return true;
    front_end_.SetState(PackLog::kDecoding);
    Fail(PackLog::kDecodeFailed);
    return false;
}

// The output of a record that decodes to size bytes, made and mapped for
// the codec to fill. nullptr leaves the record to be written the plain
// way, which then also tells why its target cannot be made.
uint8_t *PackingEngine::CreateInPlace(PendingOutput &file, const std::string &output, uint32_t size)
{
    if (size < PendingOutput::kWorthAMap || !BatchMayReplace(output) || !file.Create(output))
        return nullptr;
    uint8_t *contents = file.Map(size);
    if (contents == nullptr)
        file.Abandon();
    return contents;
}

// A record that does not decode leaves nothing: its output goes with file.
// contents holds the size bytes the map was made for.
bool PackingEngine::DecodeInPlace(PendingOutput &file, uint8_t *contents, uint32_t size, const std::string &packed,
                                  const std::string &output, RecordWalk &walk)
{
    if (!RunDecode(contents, size, packed, walk))
        return false;
    front_end_.SetState(PackLog::kFileWriting);
    return CommitRecord(file, packed, output, walk);
}

// A payload read from a map of the packed file is judged once the output
// holds what came of it: an output made from a payload that was cut short
// under the map is given up.
bool PackingEngine::CommitRecord(PendingOutput &file, const std::string &packed, const std::string &output,
                                 RecordWalk &walk)
{
    if (!walk.PayloadWhole()) {
        file.Abandon();
        FailAndSkip(PackLog::CannotRead(packed));
        return false;
    }
    return CommitOutput(file, output, walk.Facts());
}

bool PackingEngine::DecodePayload(const std::string &packed, RecordWalk &walk)
{
    uint32_t declared = codec_.GetMaxDecoded(payload_in_);
    // In a 32-bit program the room for 4 GiB - 1 bytes and one more is 0.
    const size_t room = static_cast<size_t>(declared) + 1;
    if (room == 0 || !OutBuf.Allocate(room)) {
        FailAndSkip(PackLog::NoMemory(packed));
        return false;
    }
    return RunDecode(OutBuf.Data(), declared, packed, walk);
}

// Expands the compressed payload into the declared bytes at into; a stream
// that decodes to any other size fails.
bool PackingEngine::RunDecode(uint8_t *into, uint32_t declared, const std::string &packed, RecordWalk &walk)
{
    front_end_.SetState(PackLog::kDecoding);
    OutSize = 0;
    front_end_.SetGauge1Max(InSize);
    {
        PagesAhead pages(into, declared);
        codec_.Decode(into, &OutSize, payload_in_, static_cast<uint32_t>(InSize));
    }
    // A payload cut short under its map fails as unread, whatever its
    // decoding gave.
    if (!walk.PayloadWhole()) {
        FailAndSkip(PackLog::CannotRead(packed));
        return false;
    }
    if (OutSize == 0 || OutSize != declared) {
        Fail(PackLog::kDecodeFailed);
        return false;
    }
    return true;
}

bool PackingEngine::WriteContents(const std::string &packed, const std::string &output, RecordWalk &walk)
{
    const bool compressed = Header.Compressed != 0;
    const uint8_t *contents = compressed ? OutBuf.Data() : payload_in_;
    size_t size = compressed ? OutSize : static_cast<size_t>(InSize);
    front_end_.SetState(PackLog::kFileWriting);
    PendingOutput file(files_, keep_responsive_);
    if (!OpenTarget(file, output))
        return false;
    if (!file.Write(contents, size)) {
        const int error = errno;
        // A write from a map of the packed file cut short fails there.
        if (walk.PayloadWhole())
            FailAndSkip(PackLog::CannotWrite(output), output, error);
        else
            FailAndSkip(PackLog::CannotRead(packed));
        return false;
    }
    return CommitRecord(file, packed, output, walk);
}

void PackingEngine::ReportNamesNotFound()
{
    for (const std::string &name : chosen_.NamesNotFound())
        Fail(PackLog::NoRecordNamed(name));
}

void PackingEngine::DecodeFile(const std::string &packed)
{
    front_end_.SetState(PackLog::kFileOpen);
    RecordWalk walk(files_, keep_responsive_);
    if (!walk.Open(packed)) {
        FailFile(PackLog::CannotOpen(packed), packed);
        return;
    }
    // Every record is made, checked and renamed in the folder as it is now,
    // whatever its path comes to name while the walk goes on.
    HeldFolder output_folder(files_, OutputFolderFor(packed));
    bool going_on = true;
    while (going_on) {
        if (ReportWalkFailure(walk.NextHeader(Header), packed, walk))
            return;
        if (!chosen_.Takes(StoredNameAsText(ReadNameField(Header.StoredName)), walk.Name())) {
            std::string unread;
            if (ReportWalkFailure(walk.SkimPayload(Header, unread, 0), packed, walk))
                return;
            going_on = !walk.AtEnd();
            continue;
        }
        std::string output = OutputFor(packed, walk.Name());
        InSize = Header.PayloadSize;
        if (InSize == 0)
            front_end_.AddLog(PackLog::SizeZeroAt(walk.PayloadOffset()));
        if (ReportWalkFailure(walk.TakePayload(Header, InBuf, payload_in_), packed, walk)) {
            ReleaseBuffers();
            return;
        }
        if (Header.Compressed == 0)
            front_end_.SetGauge1Max(InSize);
        // A record kept as existing, even one that came only while it was
        // made, or refused as a second one of its name, is no reason to
        // stop: the next may be new.
        kept_at_commit_ = false;
        bool record_done = RefusedForItsName(output) || SkippedAsExisting(output) || SkippedAsWritten(output) ||
                           RestoreRecord(packed, output, walk) || kept_at_commit_;
        going_on = record_done && !walk.AtEnd();
        ReleaseBuffers();
    }
}
