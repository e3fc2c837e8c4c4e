/*
 * Turns the records of packed files into tab-separated lines and a count of failures. RunList
 * hands the command's fields to ListPackedFiles, which walks the files through CountFailedFiles.
 * ChosenOnly stands in between, so that ListRecord sees only the records that the choice takes.
 */
#include "ListCommand.h"

#include "CommandLine.h"
#include "ExitStatus.h"
#include "PackLog.h"
#include "PackedFileWalk.h"
#include "RecordWalk.h"
#include "StreamBounds.h"

namespace {

// A record's line, and whether the record is good: a compressed one must at
// least hold its stream's declared size.
bool ListRecord(const TPackHeader &header, const RecordWalk &walk, const ByteBuffer &payload, bool quiet,
                bool with_positions)
{
    uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
    bool compressed = header.Compressed != 0;
    bool has_prefix = payload_size >= kStreamPrefixSize;
    // DeclaredSize reads from the payload's start, so it is asked only when the prefix is there. A
    // raw record of 300 bytes shows 300 twice; a compressed one shorter than the prefix shows "?"
    // and is bad.
    std::string unpacked = !compressed ? std::to_string(payload_size)
                           : has_prefix ? std::to_string(DeclaredSize(payload.Data()))
                                        : std::string("?");
    std::string line = StoredName(header) + '\t' + (compressed ? "compressed" : "raw") + '\t' +
                       std::to_string(payload_size) + '\t' + unpacked;
    if (with_positions)
        line += "\t0x" + PackLog::Hex(walk.HeaderOffset(), 8);
    bool good = !compressed || has_prefix;
    PrintRecordLine(line, good, quiet);
    return good;
}

}  // namespace

int ListPackedFiles(const std::vector<std::string> &paths, bool quiet, bool with_positions,
                    const std::vector<std::string> &only)
{
    RecordChoice choice(only);
    int failures = CountFailedFiles(
        paths, ChosenOnly(choice, [quiet, with_positions](const std::string &, const TPackHeader &header,
                                                          const RecordWalk &walk, const ByteBuffer &payload) {
            return ListRecord(header, walk, payload, quiet, with_positions);
        }));
    // Asked after the walk, once the choice has seen the records. One failed file and two names
    // not found give 3.
    return failures + ReportNamesNotFound(choice);
}

int RunList(const Command &command)
{
    return ListPackedFiles(command.files, command.quiet, command.long_list, command.only) ? kSomeFailed : kAllDone;
}
