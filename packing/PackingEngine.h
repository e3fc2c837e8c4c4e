// The packing engine: the working variables of the run and the operations
// that pack a file, append it to the merged file, and unpack a packed file.
// Each operation reports only through the front end's AddLog and SetState.
#pragma once

#include "BatchFrontEnd.h"
#include "BatchOptions.h"
#include "BatchTargets.h"
#include "ByteBuffer.h"
#include "FileAccess.h"
#include "HeldFolder.h"
#include "InputMap.h"
#include "LZSSDLL.h"
#include "PendingOutput.h"
#include "RecordChoice.h"
#include "RecordWalk.h"
#include "ResponsiveWait.h"
#include "TPackHeader.h"

#include <cstdint>
#include <set>
#include <string>

class PackingEngine {
public:
    PackingEngine(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                  BatchOptions options = {});

    // The batch the operations belong to: its files are not replaced by
    // them. Without one, nothing is refused for that reason.
    void JoinBatch(BatchTargets &batch) { batch_ = &batch; }

    // The index of the batch's item that the next operations work on.
    void BeginItem(int index) { batch_item_ = index; }

    void OpenMergeFile(const std::string &path);
    void EncodeToMerge(const std::string &input);
    void CloseMergeFile();
    void EncodeToFile(const std::string &input, const std::string &packed);
    void DecodeFile(const std::string &packed);

    // Reports each name of the batch's chosen records that no record had,
    // as a failure.
    void ReportNamesNotFound();

    // Ends the operation on item that memory ran out in: its buffers are
    // released, a record half written to the merged file is cut off again,
    // and the item fails with its line.
    void FailForWantOfMemory(const std::string &item);

    // Listed files that failed, in any step, since the engine was made.
    int Failures() const { return failures_; }

private:
    // Encoding (PackingEncode.cpp)
    bool LoadInput(const std::string &input);
    bool LoadUnsizedInput(FileHandle file, const std::string &input);
    bool LoadSizedInput(FileHandle file, const std::string &input);
    bool AllocateBuffers(const std::string &input);
    bool AllocateOutput(const std::string &input);
    const uint8_t *InputBytes() const;
    uint8_t *CreateRecordInPlace(PendingOutput &output, const std::string &packed);
    void EncodeInPlace(PendingOutput &output, uint8_t *record, const std::string &input, const std::string &packed);
    bool EncodeIntoBuffer(const std::string &input);
    void EncodeInput(const std::string &input, uint8_t *into);
    void FillHeader(const std::string &input);
    bool WriteRecord(PendingOutput &target);
    size_t RecordSize() const;
    void GiveUpMergeFile();

    // Decoding (PackingDecode.cpp)
    bool ReportWalkFailure(WalkStep step, const std::string &packed, const RecordWalk &walk);
    bool RefusedForItsName(const std::string &output);
    bool RestoreRecord(const std::string &packed, const std::string &output, RecordWalk &walk);
    bool StreamAccepted();
    uint8_t *CreateInPlace(PendingOutput &file, const std::string &output, uint32_t size);
    bool DecodeInPlace(PendingOutput &file, uint8_t *contents, uint32_t size, const std::string &packed,
                       const std::string &output, RecordWalk &walk);
    bool CommitRecord(PendingOutput &file, const std::string &packed, const std::string &output, RecordWalk &walk);
    bool DecodePayload(const std::string &packed, RecordWalk &walk);
    bool RunDecode(uint8_t *into, uint32_t declared, const std::string &packed, RecordWalk &walk);
    bool WriteContents(const std::string &packed, const std::string &output, RecordWalk &walk);
    std::string OutputFor(const std::string &packed, const std::string &name) const;
    std::string OutputFolderFor(const std::string &packed) const;

    // The steps every output goes through, packed file or record's contents
    // (PackingOutputSteps.cpp)
    bool SkippedAsExisting(const std::string &target);
    bool SkippedAsWritten(const std::string &target);
    bool BatchMayReplace(const std::string &target);
    bool OpenTarget(PendingOutput &output, const std::string &target);
    bool CommitOutput(PendingOutput &file, const std::string &output, const FileFacts &source);
    bool CommitInPlace(PendingOutput &file);
    static std::string CommitFailure(const PendingOutput &file, const std::string &target);
    void NoteWritten(const std::string &target);
    void ReportWritten(const std::string &target);

    // Failures and the working buffers, for both jobs (PackingEngine.cpp)
    void Fail(const std::string &line, const std::string &path = {}, int error = 0);
    void FailAndSkip(const std::string &line, const std::string &path = {}, int error = 0);
    void FailFile(const std::string &line, const std::string &path);
    void ReleaseBuffers();

    BatchFrontEnd &front_end_;
    const KeepResponsive keep_responsive_;  // the front end's, for the long file work
    const TCodecEntries &codec_;
    FileAccess &files_;
    const BatchOptions options_;
    BatchTargets *batch_ = nullptr;
    int batch_item_ = -1;

    TPackHeader Header{};
    ByteBuffer InBuf;
    int32_t InSize = 0;
    ByteBuffer OutBuf;
    uint32_t OutSize = 0;
    FileFacts input_facts_;  // of the input in InBuf or input_map_
    const uint8_t *payload_ = nullptr;  // of the record that EncodeInput made

    // A large input, mapped in place of InBuf.
    InputMap input_map_;
    // The payload of the record being unpacked: in InBuf, or in a map of
    // the packed file.
    const uint8_t *payload_in_ = nullptr;

    PendingOutput MergeFile;
    HeldFolder merge_folder_;  // the merged file's folder, while it is open
    int64_t merge_whole_size_ = 0;  // bytes of the complete records in it
    int merge_records_ = 0;
    std::set<std::string> merge_names_;  // the names of its records, as SameFileKey has them
    bool merge_kept_ = false;  // the merged file stood before and is kept

    RecordChoice chosen_;  // the records decode takes
    bool kept_at_commit_ = false;  // the last output failed only for a target that came meanwhile

    int failures_ = 0;
};
