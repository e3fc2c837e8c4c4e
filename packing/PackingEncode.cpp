// Packing one file: read or map it whole, encode it, and write its record
// either to a packed file of its own, encoded into it in place where the
// input is mapped, or to the end of the merged file.
#include "PackingEngine.h"

#include "NameRefusals.h"
#include "NameRules.h"
#include "PackLog.h"
#include "PackNames.h"
#include "PieceRead.h"
#include "StreamBounds.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {

// What an input whose size reads as 0 is read in.
constexpr size_t kUnsizedChunk = 64 << 10;

// Two inputs of one key would unpack into one file.
std::string MergeNameKey(const std::string &input)
{
    return NameRules::ThisSystem().SameFileKey(NamePart(input));
}

}  // namespace

// InBuf for an input that is read, and OutBuf; logs the failure and
// leaves nothing allocated when either cannot be had.
bool PackingEngine::AllocateBuffers(const std::string &input)
{
    if (InBuf.Allocate(static_cast<size_t>(InSize) + 1))
        return AllocateOutput(input);
    FailAndSkip(PackLog::NoMemory(input));
    return false;
}

// OutBuf alone, for the output of a mapped input.
bool PackingEngine::AllocateOutput(const std::string &input)
{
    OutSize = static_cast<uint32_t>(codec_.GetMaxEncoded(InSize));
    if (OutBuf.Allocate(static_cast<size_t>(OutSize) + 1))
        return true;
    ReleaseBuffers();
    FailAndSkip(PackLog::NoMemory(input));
    return false;
}

const uint8_t *PackingEngine::InputBytes() const
{
    return input_map_.IsMapped() ? input_map_.Data() : InBuf.Data();
}

// Reads an input whose size reads as 0 to its end, as files under /proc
// and /sys hold bytes that their size does not show; a truly empty file
// gives 0 bytes. The size limit holds as for any input.
bool PackingEngine::LoadUnsizedInput(FileHandle file, const std::string &input)
{
    std::vector<uint8_t> contents;
    try {
        for (;;) {
            size_t filled = contents.size();
            contents.resize(filled + kUnsizedChunk);
            int64_t got = files_.ReadSome(file, contents.data() + filled, kUnsizedChunk);
            if (got < 0) {
                FailFile(PackLog::CannotRead(input), input);
                return false;
            }
            contents.resize(filled + static_cast<size_t>(got));
            if (got == 0)
                break;
            if (static_cast<int64_t>(contents.size()) > kLargestInput) {
                FailAndSkip(PackLog::TooLarge(input, kLargestInput));
                return false;
            }
        }
    } catch (const std::bad_alloc &) {
        FailAndSkip(PackLog::NoMemory(input));
        return false;
    }
    InSize = static_cast<int32_t>(contents.size());
    if (!AllocateBuffers(input))
        return false;
    std::memcpy(InBuf.Data(), contents.data(), contents.size());
    return true;
}

// Opens the input for reading only, takes its size and maps it, or reads
// it whole into InBuf where it is small or cannot be mapped (a file layer
// without maps, an input that does not show its size); logs the failure and
// leaves nothing allocated when that fails.
bool PackingEngine::LoadInput(const std::string &input)
{
    if (const std::string refusal = InputNameRefusal(input); !refusal.empty()) {
        FailAndSkip(refusal);
        return false;
    }
    FileHandle file = files_.OpenExisting(input);
    if (file == kNoFile) {
        FailFile(PackLog::CannotOpen(input), input);
        return false;
    }
    // Closed however the load ends, memory running out in it included.
    // Everything needed has been read by then; a failing close of an input
    // loses nothing.
    struct InputClose {
        FileAccess &files;
        FileHandle file;
        ~InputClose()
        {
            if (file != kNoFile)
                files.Close(file);
        }
    } input_close{files_, file};
    input_facts_ = files_.FactsOrNone(file);
    int64_t size = 0;
    bool loaded = false;
    if (!files_.Size(file, size))
        FailFile(PackLog::CannotRead(input), input);
    else if (size > kLargestInput)
        FailAndSkip(PackLog::TooLarge(input, kLargestInput));
    else if (size == 0)
        loaded = LoadUnsizedInput(file, input);
    else {
        InSize = static_cast<int32_t>(size);
        // A mapped input keeps its file open until the map ends.
        if (static_cast<size_t>(size) >= PendingOutput::kWorthAMap &&
            input_map_.Map(file, static_cast<size_t>(size), true)) {
            input_close.file = kNoFile;
            return true;
        }
        loaded = LoadSizedInput(file, input);
    }
    return loaded;
}

// Reads the InSize bytes of the input whole into InBuf.
bool PackingEngine::LoadSizedInput(FileHandle file, const std::string &input)
{
    if (!AllocateBuffers(input))
        return false;
    if (ReadInPieces(files_, file, InBuf.Data(), static_cast<size_t>(InSize), 0, keep_responsive_))
        return true;
    const int error = errno;
    ReleaseBuffers();
    FailAndSkip(PackLog::CannotRead(input), input, error);
    return false;
}

void PackingEngine::FillHeader(const std::string &input)
{
    std::memcpy(Header.Magic, kPackMagic, sizeof Header.Magic);
    Header.Version = kPackVersion;
    Header.Reserved1 = 1;
    Header.Compressed = 1;
    Header.Reserved2 = 0;
    Header.Reserved3 = 0;
    std::memset(Header.Reserved4, 0, sizeof Header.Reserved4);
    Header.PayloadSize = static_cast<int32_t>(OutSize);
    FillNameField(Header.StoredName, StoredNameOf(input));
}

// Encodes the input into the OutSize bytes at into, the capacity that
// GetMaxEncoded gives, and fills Header for what came of it.
void PackingEngine::EncodeInput(const std::string &input, uint8_t *into)
{
    front_end_.SetState(PackLog::kEncoding);
    OutSize = 0;
    front_end_.SetGauge1Max(InSize);
    codec_.Encode(into, &OutSize, InputBytes(), static_cast<uint32_t>(InSize));
    FillHeader(input);
    payload_ = into;
    if (OutSize == 0) {
        front_end_.AddLog(PackLog::kRatioZero);
        Header.Compressed = 0;
        Header.PayloadSize = InSize;
        payload_ = InputBytes();
    }
}

size_t PackingEngine::RecordSize() const
{
    return kHeaderSize + static_cast<size_t>(Header.PayloadSize);
}

// Header and payload are both written, then judged together.
bool PackingEngine::WriteRecord(PendingOutput &target)
{
    bool header_written = target.Write(&Header, sizeof Header);
    bool payload_written = target.Write(payload_, static_cast<size_t>(Header.PayloadSize));
    return header_written && payload_written;
}

// The record of a mapped input is encoded straight into its packed file,
// made and mapped here with room for the largest record the input can
// give. nullptr leaves the record to be encoded into OutBuf and written
// the plain way, which then also tells why its target cannot be made.
uint8_t *PackingEngine::CreateRecordInPlace(PendingOutput &output, const std::string &packed)
{
    if (!input_map_.IsMapped() || !BatchMayReplace(packed) || !output.Create(packed))
        return nullptr;
    uint8_t *record = output.Map(kHeaderSize + static_cast<size_t>(codec_.GetMaxEncoded(InSize)));
    if (record == nullptr)
        output.Abandon();
    return record;
}

// The packed file is cut to the record's size once it is filled; a record
// whose input did not stay as it was mapped is given up.
void PackingEngine::EncodeInPlace(PendingOutput &output, uint8_t *record, const std::string &input,
                                  const std::string &packed)
{
    EncodeInput(input, record + kHeaderSize);
    if (Header.Compressed == 0)
        std::memcpy(record + kHeaderSize, payload_, static_cast<size_t>(InSize));
    std::memcpy(record, &Header, sizeof Header);
    if (!input_map_.End()) {
        output.Abandon();
        FailAndSkip(PackLog::CannotRead(input));
        return;
    }
    front_end_.SetState(PackLog::kFileWriting);
    if (!output.Unmap() || !output.Truncate(static_cast<int64_t>(RecordSize()))) {
        FailFile(PackLog::CannotWrite(packed), packed);
        output.Abandon();
        return;
    }
    CommitOutput(output, packed, input_facts_);
}

// Encodes into OutBuf. The payload of a mapped input that is stored raw
// is copied there, so that the map can end, and the input be judged,
// before anything of the record is written.
bool PackingEngine::EncodeIntoBuffer(const std::string &input)
{
    if (input_map_.IsMapped() && !AllocateOutput(input))
        return false;
    EncodeInput(input, OutBuf.Data());
    if (!input_map_.IsMapped())
        return true;
    if (Header.Compressed == 0) {
        std::memcpy(OutBuf.Data(), payload_, static_cast<size_t>(InSize));
        payload_ = OutBuf.Data();
    }
    if (input_map_.End())
        return true;
    ReleaseBuffers();
    FailAndSkip(PackLog::CannotRead(input));
    return false;
}

void PackingEngine::EncodeToFile(const std::string &input, const std::string &packed)
{
    front_end_.SetState(PackLog::kFileOpen);
    // The input is read and its packed file made beside it in the folder as
    // it is now, whatever its path comes to name meanwhile.
    HeldFolder folder(files_, FolderPart(packed));
    if (SkippedAsExisting(packed) || !LoadInput(input))
        return;
    PendingOutput output(files_, keep_responsive_);
    if (uint8_t *record = CreateRecordInPlace(output, packed))
        EncodeInPlace(output, record, input, packed);
    else if (EncodeIntoBuffer(input)) {
        front_end_.SetState(PackLog::kFileWriting);
        if (OpenTarget(output, packed)) {
            if (!WriteRecord(output))
                FailFile(PackLog::CannotWrite(packed), packed);
            else
                CommitOutput(output, packed, input_facts_);
        }
    }
    ReleaseBuffers();
}

// A merged file that would replace an input of the batch, or whose name
// cannot be a file's here, is not made; every file then fails to be written
// to it, as when it cannot be created.
void PackingEngine::OpenMergeFile(const std::string &path)
{
    merge_whole_size_ = 0;
    merge_records_ = 0;
    merge_names_.clear();
    merge_folder_.Hold(FolderPart(path));
    merge_kept_ = options_.keep_existing && files_.Exists(path);
    if (merge_kept_)
        return;
    const std::string refusal = OutputNameRefusal(path);
    if (!refusal.empty() || !BatchMayReplace(path)) {
        front_end_.AddFailure(refusal.empty() ? PackLog::WouldReplaceBatchFile(path) : refusal);
        front_end_.AddFailure(PackLog::kSkipping);
    } else if (!MergeFile.Create(path)) {
        const int error = errno;
        front_end_.AddFailure(PackLog::kMergeNotCreated, path, error);
    }
}

void PackingEngine::EncodeToMerge(const std::string &input)
{
    front_end_.SetState(PackLog::kFileOpen);
    if (merge_kept_) {
        FailAndSkip(PackLog::ExistsKept(front_end_.MergeFileName()));
        return;
    }
    // Two records of one name could not both be unpacked.
    if (merge_names_.count(MergeNameKey(input)) != 0) {
        FailAndSkip(PackLog::NameInMergeFile(input, front_end_.MergeFileName()));
        return;
    }
    if (!LoadInput(input) || !EncodeIntoBuffer(input))
        return;
    front_end_.SetState(PackLog::kFileWritingMerge);
    bool was_open = MergeFile.IsOpen();
    MergeFile.AddSource(input_facts_);
    if (was_open && WriteRecord(MergeFile)) {
        merge_whole_size_ += static_cast<int64_t>(RecordSize());
        merge_records_++;
        merge_names_.insert(MergeNameKey(input));
        ReportWritten(front_end_.MergeFileName());
    } else if (was_open) {
        FailFile(PackLog::CannotWrite(front_end_.MergeFileName()), front_end_.MergeFileName());
        GiveUpMergeFile();
    } else {
        FailAndSkip(PackLog::CannotWrite(front_end_.MergeFileName()));
    }
    ReleaseBuffers();
}

// After a failed write the merged file keeps the records written whole
// before it and is closed; with none of them it is dropped. When even those
// records cannot be kept, the merged file is named once more, so that their
// " -> OK." lines do not stand uncorrected.
void PackingEngine::GiveUpMergeFile()
{
    if (merge_records_ == 0)
        MergeFile.Abandon();
    else if (!MergeFile.Truncate(merge_whole_size_) || !CommitInPlace(MergeFile)) {
        const int error = errno;
        const std::string line = CommitFailure(MergeFile, front_end_.MergeFileName());
        const bool stood = MergeFile.TargetStood();
        MergeFile.Abandon();
        Fail(line, front_end_.MergeFileName(), stood ? 0 : error);
    }
    merge_folder_.Release();
}

// The merged file takes its target's place only when it holds a record: a
// batch in which every file failed leaves an earlier file of that name alone.
void PackingEngine::CloseMergeFile()
{
    if (MergeFile.IsOpen() && merge_records_ == 0)
        MergeFile.Abandon();
    else if (MergeFile.IsOpen() && !CommitInPlace(MergeFile)) {
        const int error = errno;
        Fail(CommitFailure(MergeFile, front_end_.MergeFileName()), front_end_.MergeFileName(),
             MergeFile.TargetStood() ? 0 : error);
    }
    merge_folder_.Release();
}
