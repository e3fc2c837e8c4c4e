// Packing one file: read it whole, encode it, and write its record either
// to a packed file of its own or to the end of the merged file.
#include "PackingEngine.h"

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

}  // namespace

bool PackingEngine::AllocateBuffers(const std::string &input)
{
    OutSize = static_cast<uint32_t>(codec_.GetMaxEncoded(InSize));
    if (InBuf.Allocate(static_cast<size_t>(InSize) + 1) &&
        OutBuf.Allocate(static_cast<size_t>(OutSize) + 1))
        return true;
    ReleaseBuffers();
    FailAndSkip(PackLog::NoMemory(input));
    return false;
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

// Opens the input for reading only, takes its size and reads it whole into
// InBuf; logs the failure and leaves nothing allocated when that fails.
bool PackingEngine::LoadInput(const std::string &input)
{
    if (NameHasBackslash(input)) {
        FailAndSkip(PackLog::BackslashInName(input));
        return false;
    }
    if (NamePart(input).size() > kNameFieldSize) {
        FailAndSkip(PackLog::NameTooLong(input));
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
        ~InputClose() { files.Close(file); }
    } input_close{files_, file};
    // Facts that cannot be taken grant no one anything.
    if (!files_.Facts(file, input_facts_))
        input_facts_ = FileFacts();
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
        if (AllocateBuffers(input)) {
            loaded = ReadInPieces(files_, file, InBuf.Data(), static_cast<size_t>(InSize), 0, keep_responsive_);
            if (!loaded) {
                const int error = errno;
                ReleaseBuffers();
                FailAndSkip(PackLog::CannotRead(input), input, error);
            }
        }
    }
    return loaded;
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
    FillNameField(Header.StoredName, NamePart(input));
}

void PackingEngine::EncodeInput(const std::string &input)
{
    front_end_.SetState(PackLog::kEncoding);
    OutSize = 0;
    front_end_.SetGauge1Max(InSize);
    codec_.Encode(OutBuf.Data(), &OutSize, InBuf.Data(), static_cast<uint32_t>(InSize));
    FillHeader(input);
    if (OutSize == 0) {
        front_end_.AddLog(PackLog::kRatioZero);
        Header.Compressed = 0;
        Header.PayloadSize = InSize;
    }
}

size_t PackingEngine::RecordSize() const
{
    return kHeaderSize + static_cast<size_t>(Header.PayloadSize);
}

// Header and payload are both written, then judged together.
bool PackingEngine::WriteRecord(PendingOutput &target)
{
    const ByteBuffer &payload = Header.Compressed ? OutBuf : InBuf;
    bool header_written = target.Write(&Header, sizeof Header);
    bool payload_written = target.Write(payload.Data(), static_cast<size_t>(Header.PayloadSize));
    return header_written && payload_written;
}

void PackingEngine::EncodeToFile(const std::string &input, const std::string &packed)
{
    front_end_.SetState(PackLog::kFileOpen);
    // The input is read and its packed file made beside it in the folder as
    // it is now, whatever its path comes to name meanwhile.
    HeldFolder folder(files_, FolderPart(packed));
    if (SkippedAsExisting(packed) || !LoadInput(input))
        return;
    EncodeInput(input);
    front_end_.SetState(PackLog::kFileWriting);
    PendingOutput output(files_, keep_responsive_);
    if (OpenTarget(output, packed)) {
        if (!WriteRecord(output))
            FailFile(PackLog::CannotWrite(packed), packed);
        else
            CommitOutput(output, packed, input_facts_);
    }
    ReleaseBuffers();
}

// A merged file that would replace an input of the batch is not made; every
// file then fails to be written to it, as when it cannot be created.
void PackingEngine::OpenMergeFile(const std::string &path)
{
    merge_whole_size_ = 0;
    merge_records_ = 0;
    merge_names_.clear();
    merge_folder_.Hold(FolderPart(path));
    merge_kept_ = options_.keep_existing && files_.Exists(path);
    if (merge_kept_)
        return;
    if (!BatchMayReplace(path)) {
        front_end_.AddFailure(PackLog::WouldReplaceBatchFile(path));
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
    if (merge_names_.count(NamePart(input)) != 0) {
        FailAndSkip(PackLog::NameInMergeFile(input, front_end_.MergeFileName()));
        return;
    }
    if (!LoadInput(input))
        return;
    EncodeInput(input);
    front_end_.SetState(PackLog::kFileWritingMerge);
    bool was_open = MergeFile.IsOpen();
    MergeFile.AddSource(input_facts_);
    if (was_open && WriteRecord(MergeFile)) {
        merge_whole_size_ += static_cast<int64_t>(RecordSize());
        merge_records_++;
        merge_names_.insert(NamePart(input));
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
