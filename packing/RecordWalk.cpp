#include "RecordWalk.h"

#include "PackNames.h"
#include "PendingOutput.h"
#include "PieceRead.h"
#include "StoredNameText.h"

#include <cerrno>
#include <cstring>

namespace {

// A packed file shorter than its records say: no file call failed, so
// there is no system reason to give.
WalkStep TooShort()
{
    errno = 0;
    return WalkStep::ReadFailed;
}

// Whether the first end bytes of a file have a size_t: in a 32-bit program
// a packed file's bytes past 4 GiB cannot be mapped from its start.
bool MapsFromTheStart(int64_t end)
{
    return static_cast<uint64_t>(static_cast<size_t>(end)) == static_cast<uint64_t>(end);
}

}  // namespace

bool RecordWalk::Open(const std::string &path)
{
    Close();
    file_ = files_.OpenExisting(path);
    if (file_ == kNoFile)
        return false;
    // A size that cannot be taken leaves nothing to read: the first header
    // read fails.
    if (!files_.Size(file_, file_size_))
        file_size_ = 0;
    facts_ = files_.FactsOrNone(file_);
    header_offset_ = next_offset_ = 0;
    at_end_ = false;
    return true;
}

WalkStep RecordWalk::NextHeader(TPackHeader &header)
{
    header_offset_ = next_offset_;
    if (file_ == kNoFile || file_size_ - header_offset_ < static_cast<int64_t>(kHeaderSize))
        return TooShort();
    if (!files_.Read(file_, &header, sizeof header))
        return WalkStep::ReadFailed;
    if (std::memcmp(header.Magic, kPackMagic, sizeof kPackMagic) != 0)
        return WalkStep::NoHeader;
    if (header.Version != kPackVersion)
        return WalkStep::WrongVersion;
    // Read as text before it is cut: in a code page of two-byte characters
    // a second byte can be a "\".
    std::string text;
    if (!NameFromStored(ReadNameField(header.StoredName), text))
        return WalkStep::NameNotText;
    name_ = SafeStoredName(text);
    if (name_.empty())
        return WalkStep::BlankName;
    return WalkStep::Ready;
}

WalkStep RecordWalk::ReadPayload(const TPackHeader &header, ByteBuffer &payload)
{
    int64_t size = header.PayloadSize;
    if (size < 0 || size > file_size_ - PayloadOffset())
        return TooShort();
    if (!payload.Allocate(static_cast<size_t>(size) + 1))
        return WalkStep::OutOfMemory;
    if (!ReadInPieces(files_, file_, payload.Data(), static_cast<size_t>(size), PayloadOffset(),
                      keep_responsive_))
        return WalkStep::ReadFailed;
    MoveToNextHeader(size);
    return WalkStep::Ready;
}

WalkStep RecordWalk::TakePayload(const TPackHeader &header, ByteBuffer &buffer, const uint8_t *&payload)
{
    payload_map_.End();
    int64_t size = header.PayloadSize;
    if (size < static_cast<int64_t>(PendingOutput::kWorthAMap) || size > file_size_ - PayloadOffset() ||
        !MapsFromTheStart(PayloadOffset() + size) ||
        !payload_map_.Map(file_, static_cast<size_t>(PayloadOffset() + size), false)) {
        WalkStep step = ReadPayload(header, buffer);
        payload = buffer.Data();
        return step;
    }
    if (!files_.Skip(file_, size)) {
        payload_map_.End();
        return WalkStep::ReadFailed;
    }
    payload = payload_map_.Data() + PayloadOffset();
    MoveToNextHeader(size);
    return WalkStep::Ready;
}

bool RecordWalk::PayloadWhole()
{
    if (!payload_map_.IsMapped())
        return true;
    bool whole = payload_map_.End();
    if (at_end_)
        Close();
    return whole;
}

WalkStep RecordWalk::SkimPayload(const TPackHeader &header, std::string &prefix, size_t prefix_size)
{
    int64_t size = header.PayloadSize;
    if (size < 0 || size > file_size_ - PayloadOffset())
        return TooShort();
    prefix.resize(static_cast<size_t>(size) < prefix_size ? static_cast<size_t>(size) : prefix_size);
    if (!files_.Read(file_, prefix.data(), prefix.size()) ||
        !files_.Skip(file_, size - static_cast<int64_t>(prefix.size())))
        return WalkStep::ReadFailed;
    MoveToNextHeader(size);
    return WalkStep::Ready;
}

// After the last record's payload the packed file is closed, or once its
// map has ended.
void RecordWalk::MoveToNextHeader(int64_t payload_size)
{
    next_offset_ = PayloadOffset() + payload_size;
    if (next_offset_ + 4 >= file_size_) {
        at_end_ = true;
        if (!payload_map_.IsMapped())
            Close();
    }
}

void RecordWalk::Close()
{
    payload_map_.End();
    if (file_ != kNoFile)
        files_.Close(file_);
    file_ = kNoFile;
}
