// Unpacking one packed file: every record, in order, into a file of its own
// in the packed file's folder (or a chosen one), until the last record or
// the first failure.
#include "PackingEngine.h"

#include "HeldFolder.h"
#include "PackLog.h"
#include "PackNames.h"
#include "PagesAhead.h"
#include "StreamBounds.h"

namespace {

// Outputs from this size on are decoded in place; below it a map costs more
// than the copy it saves.
constexpr uint32_t kInPlaceFrom = 1 << 20;

}  // namespace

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
bool PackingEngine::RestoreRecord(const std::string &packed, const std::string &output,
                                  const FileFacts &packed_file)
{
    if (Header.Compressed == 0)
        return WriteContents(output, packed_file);
    if (!StreamAccepted())
        return false;
    PendingOutput file(files_, keep_responsive_);
    const uint32_t declared = codec_.GetMaxDecoded(InBuf.Data());
    if (uint8_t *contents = CreateInPlace(file, output, declared))
        return DecodeInPlace(file, contents, declared, output, packed_file);
    return DecodePayload(packed) && WriteContents(output, packed_file);
}

// A stream that cannot hold the size it declares fails before anything is
// allocated for it.
bool PackingEngine::StreamAccepted()
{
    if (StreamIsPlausible(InBuf.Data(), static_cast<uint32_t>(InSize)))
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
    if (size < kInPlaceFrom || !BatchMayReplace(output) || !file.Create(output))
        return nullptr;
    uint8_t *contents = file.Map(size);
    if (contents == nullptr)
        file.Abandon();
    return contents;
}

// A record that does not decode leaves nothing: its output goes with file.
// contents holds the size bytes the map was made for.
bool PackingEngine::DecodeInPlace(PendingOutput &file, uint8_t *contents, uint32_t size,
                                  const std::string &output, const FileFacts &packed_file)
{
    if (!RunDecode(contents, size))
        return false;
    front_end_.SetState(PackLog::kFileWriting);
    return CommitOutput(file, output, packed_file);
}

bool PackingEngine::DecodePayload(const std::string &packed)
{
    uint32_t declared = codec_.GetMaxDecoded(InBuf.Data());
    if (!OutBuf.Allocate(static_cast<size_t>(declared) + 1)) {
        FailAndSkip(PackLog::NoMemory(packed));
        return false;
    }
    return RunDecode(OutBuf.Data(), declared);
}

// Expands the compressed payload in InBuf into the declared bytes at into;
// a stream that decodes to any other size fails.
bool PackingEngine::RunDecode(uint8_t *into, uint32_t declared)
{
    front_end_.SetState(PackLog::kDecoding);
    OutSize = 0;
    front_end_.SetGauge1Max(InSize);
    {
        PagesAhead pages(into, declared);
        codec_.Decode(into, &OutSize, InBuf.Data(), static_cast<uint32_t>(InSize));
    }
    if (OutSize == 0 || OutSize != declared) {
        Fail(PackLog::kDecodeFailed);
        return false;
    }
    return true;
}

bool PackingEngine::WriteContents(const std::string &output, const FileFacts &packed_file)
{
    const bool compressed = Header.Compressed != 0;
    const uint8_t *contents = compressed ? OutBuf.Data() : InBuf.Data();
    size_t size = compressed ? OutSize : static_cast<size_t>(InSize);
    front_end_.SetState(PackLog::kFileWriting);
    PendingOutput file(files_, keep_responsive_);
    if (!OpenTarget(file, output))
        return false;
    if (!file.Write(contents, size)) {
        FailFile(PackLog::CannotWrite(output), output);
        return false;
    }
    return CommitOutput(file, output, packed_file);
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
        if (!chosen_.Takes(ReadNameField(Header.StoredName), walk.Name())) {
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
        if (ReportWalkFailure(walk.ReadPayload(Header, InBuf), packed, walk)) {
            ReleaseBuffers();
            return;
        }
        if (Header.Compressed == 0)
            front_end_.SetGauge1Max(InSize);
        // A record kept as existing, even one that came only while it was
        // made, or refused as a second one of its name, is no reason to
        // stop: the next may be new.
        kept_at_commit_ = false;
        bool record_done = SkippedAsExisting(output) || SkippedAsWritten(output) ||
                           RestoreRecord(packed, output, walk.Facts()) || kept_at_commit_;
        going_on = record_done && !walk.AtEnd();
        ReleaseBuffers();
    }
}
