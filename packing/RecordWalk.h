// Walks the records of a packed file one after the other: header, checks,
// payload. Sizes read from the file are checked against the bytes that are
// really there before anything is allocated.
#pragma once

#include "ByteBuffer.h"
#include "FileAccess.h"
#include "InputMap.h"
#include "ResponsiveWait.h"
#include "TPackHeader.h"

#include <string>
#include <utility>

enum class WalkStep {
    Ready,         // the header or payload is there
    ReadFailed,    // fewer bytes left than the header or payload needs
    NoHeader,      // the magic is not "LZSS"
    WrongVersion,  // the version is not 2
    BlankName,     // no usable stored name
    NameNotText,   // a stored name that is no text of the system's character set
    OutOfMemory,   // the payload buffer cannot be allocated
};

class RecordWalk {
public:
    // A payload read in pieces keeps responsive meanwhile.
    explicit RecordWalk(FileAccess &files, KeepResponsive keep_responsive = {})
        : files_(files), keep_responsive_(std::move(keep_responsive)), payload_map_(files)
    {
    }
    RecordWalk(const RecordWalk &) = delete;
    RecordWalk &operator=(const RecordWalk &) = delete;
    ~RecordWalk() { Close(); }

    // Opens the packed file; false when it cannot be opened.
    bool Open(const std::string &path);

    // Reads and checks the next header into header.
    WalkStep NextHeader(TPackHeader &header);

    // Reads the payload of the header just read into payload (its size + 1
    // bytes). After the last record's payload the packed file is closed.
    WalkStep ReadPayload(const TPackHeader &header, ByteBuffer &payload);

    // Like ReadPayload, but a payload of a size worth a map that the file
    // layer can map is not read: payload then points to it in a map of the
    // packed file, and buffer stays unused. Else payload points to buffer.
    // The map lasts until PayloadWhole, the next payload, or the walk's end;
    // the packed file stays open as long.
    WalkStep TakePayload(const TPackHeader &header, ByteBuffer &buffer, const uint8_t *&payload);

    // Ends the map of the payload that TakePayload gave, if there is one.
    // True when every byte read from it was the packed file's: no page
    // was gone, and the file was not cut short meanwhile.
    bool PayloadWhole();

    // Like ReadPayload for a look over the records that needs no payload
    // whole: only its first bytes, at most prefix_size, go to prefix, and the
    // rest is skipped.
    WalkStep SkimPayload(const TPackHeader &header, std::string &prefix, size_t prefix_size);

    // The stored name of the current record, its folder part dropped.
    const std::string &Name() const { return name_; }

    // The packed file's facts (owner, group, permission bits), taken when
    // it was opened.
    const FileFacts &Facts() const { return facts_; }

    // Offset of the current header, and of its payload.
    int64_t HeaderOffset() const { return header_offset_; }
    int64_t PayloadOffset() const { return header_offset_ + static_cast<int64_t>(kHeaderSize); }

    // True once the last record's payload has been read.
    bool AtEnd() const { return at_end_; }

private:
    void Close();
    void MoveToNextHeader(int64_t payload_size);

    FileAccess &files_;
    const KeepResponsive keep_responsive_;
    FileHandle file_ = kNoFile;
    int64_t file_size_ = 0;
    int64_t header_offset_ = 0;
    int64_t next_offset_ = 0;
    bool at_end_ = false;
    FileFacts facts_;
    std::string name_;
    InputMap payload_map_;  // of the packed file up to the end of the payload
};
