// Unpacking one packed file: every record, in order, into a file of its own
// in the packed file's folder (or a chosen one), until the last record or
// the first failure.
#include "PackingEngine.h"

#include "HeldFolder.h"
#include "PackLog.h"
#include "PackNames.h"
#include "StreamBounds.h"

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
        FailAndSkip(PackLog::CannotRead(packed));
        break;
    case WalkStep::NoHeader:
        Fail(PackLog::kNoHeader);
        window_.AddLog(PackLog::PositionAt(walk.HeaderOffset()));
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

// Expands the compressed payload in InBuf into OutBuf. A stream that cannot
// hold the size it declares, and one that decodes to any other size, fail.
bool PackingEngine::DecodePayload(const std::string &packed)
{
    uint32_t stream_size = static_cast<uint32_t>(InSize);
    if (!StreamIsPlausible(InBuf.Data(), stream_size)) {
        window_.SetState(PackLog::kDecoding);
        Fail(PackLog::kDecodeFailed);
        return false;
    }
    uint32_t declared = codec_.GetMaxDecoded(InBuf.Data());
    if (!OutBuf.Allocate(static_cast<size_t>(declared) + 1)) {
        FailAndSkip(PackLog::NoMemory(packed));
        return false;
    }
    window_.SetState(PackLog::kDecoding);
    OutSize = 0;
    window_.SetGauge1Max(InSize);
    codec_.Decode(OutBuf.Data(), &OutSize, InBuf.Data(), stream_size);
    if (OutSize == 0 || OutSize != declared) {
        Fail(PackLog::kDecodeFailed);
        return false;
    }
    return true;
}

bool PackingEngine::WriteContents(const std::string &output, unsigned packed_permissions)
{
    const bool compressed = Header.Compressed != 0;
    const uint8_t *contents = compressed ? OutBuf.Data() : InBuf.Data();
    size_t size = compressed ? OutSize : static_cast<size_t>(InSize);
    window_.SetState(PackLog::kFileWriting);
    PendingOutput file(files_);
    if (!OpenTarget(file, output))
        return false;
    file.AddSource(packed_permissions);
    if (!file.Write(contents, size) || !file.Commit()) {
        FailAndSkip(PackLog::CannotWrite(output));
        return false;
    }
    NoteWritten(output);
    window_.AddLog(PackLog::Written(output));
    return true;
}

void PackingEngine::DecodeFile(const std::string &packed)
{
    window_.SetState(PackLog::kFileOpen);
    RecordWalk walk(files_);
    if (!walk.Open(packed)) {
        FailAndSkip(PackLog::CannotOpen(packed));
        return;
    }
    // Every record is made, checked and renamed in the folder as it is now,
    // whatever its path comes to name while the walk goes on.
    HeldFolder output_folder(files_, OutputFolderFor(packed));
    bool going_on = true;
    while (going_on) {
        if (ReportWalkFailure(walk.NextHeader(Header), packed, walk))
            return;
        std::string output = OutputFor(packed, walk.Name());
        InSize = Header.PayloadSize;
        if (InSize == 0)
            window_.AddLog(PackLog::SizeZeroAt(walk.PayloadOffset()));
        if (ReportWalkFailure(walk.ReadPayload(Header, InBuf), packed, walk)) {
            ReleaseBuffers();
            return;
        }
        if (Header.Compressed == 0)
            window_.SetGauge1Max(InSize);
        // A record kept as existing is no reason to stop: the next may be new.
        bool record_done = SkippedAsExisting(output) ||
                           ((Header.Compressed == 0 || DecodePayload(packed)) &&
                            WriteContents(output, walk.Permissions()));
        going_on = record_done && !walk.AtEnd();
        ReleaseBuffers();
    }
}
