/*
 * Reads packed files record by record and judges each record, for a listing or for a trial decode.
 * Both entry points hand a visit function to CountFailures, which runs WalkPackedFile on one path
 * after another. The walk reads a header, then its payload, and passes both to the visit, which
 * prints the line and says whether the record is good. A walk error ends that file at once, while
 * a bad record only marks the file as failed and the walk goes on. The results count files, not
 * records.
 */
#include "InspectCommands.h"

#include "FileAccess.h"
#include "LZSSDLL.h"
#include "PackLog.h"
#include "PackNames.h"
#include "PackingJobs.h"
#include "RecordWalk.h"
#include "StandardOutput.h"
#include "StreamBounds.h"
#include "TerminalText.h"

#include <cstdio>
#include <functional>

namespace {

// Why a walk stopped, in the decode job's words, on standard error; every
// line names the packed file.
void ReportStop(WalkStep step, const std::string &path, const RecordWalk &walk)
{
    switch (step) {
    case WalkStep::Ready:
        return;
    case WalkStep::ReadFailed:
        WriteLine(stderr, PackLog::CannotRead(path));
        return;
    case WalkStep::NoHeader:
        WriteLine(stderr, PackLog::InPackedFile(path, PackLog::kNoHeader));
        WriteLine(stderr, PackLog::InPackedFile(path, PackLog::PositionAt(walk.HeaderOffset())));
        return;
    case WalkStep::WrongVersion:
        WriteLine(stderr, PackLog::InPackedFile(path, PackLog::kWrongVersion));
        return;
    case WalkStep::BlankName:
        WriteLine(stderr, PackLog::InPackedFile(path, PackLog::kNameBlanked));
        return;
    case WalkStep::OutOfMemory:
        WriteLine(stderr, PackLog::NoMemory(path));
        return;
    }
}

// A record's line goes to standard output; when quiet, only a bad record's
// line is shown, on standard error.
void PrintRecordLine(const std::string &line, bool good, bool quiet)
{
    if (!quiet)
        PrintLine(line);
    else if (!good)
        WriteLine(stderr, line);
}

std::string StoredName(const TPackHeader &header)
{
    return ReadNameField(header.StoredName);
}

// A visit gets the packed file's path, the record's header, the walk and the
// record's payload.
using RecordVisit =
    std::function<bool(const std::string &, const TPackHeader &, const RecordWalk &, const ByteBuffer &)>;

// Walks one packed file and hands every record to visit; false when the file
// cannot be walked to its end or visit reports a bad record.
bool WalkPackedFile(const std::string &path, const RecordVisit &visit)
{
    RecordWalk walk(SystemFileAccess());
    if (!walk.Open(path)) {
        WriteLine(stderr, PackLog::CannotOpen(path));
        return false;
    }
    bool all_good = true;
    // The end is asked for only after a record, so a file without any record still goes through
    // NextHeader and is judged there instead of passing unread.
    do {
        TPackHeader header;
        ByteBuffer payload;
        WalkStep step = walk.NextHeader(header);
        if (step == WalkStep::Ready)
            step = walk.ReadPayload(header, payload);
        // Lines of the records before this one are already printed; the file counts as failed
        // whatever they said.
        if (step != WalkStep::Ready) {
            ReportStop(step, path, walk);
            return false;
        }
        // visit stands to the left of && so that it runs for every record reached. The other way
        // round, the first bad record would keep the later ones from being visited and printed.
        all_good = visit(path, header, walk, payload) && all_good;
    } while (!walk.AtEnd());
    return all_good;
}

int CountFailures(const std::vector<std::string> &paths, const RecordVisit &visit)
{
    int failures = 0;
    for (const std::string &path : paths)
        failures += WalkPackedFile(path, visit) ? 0 : 1;
    return failures;
}

}  // namespace

int ListPackedFiles(const std::vector<std::string> &paths, bool quiet, bool with_positions)
{
    return CountFailures(paths, [quiet, with_positions](const std::string &, const TPackHeader &header,
                                                        const RecordWalk &walk, const ByteBuffer &payload) {
        uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
        bool compressed = header.Compressed != 0;
        // A compressed payload shorter than the prefix has no declared size to read, so its
        // unpacked size is shown as "?" and the record is bad. A raw record is stored as it is:
        // 120 bytes of payload print 120 in both columns.
        bool has_prefix = payload_size >= kStreamPrefixSize;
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
    });
}

int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet)
{
    return CountFailures(paths, [&codec, quiet](const std::string &path, const TPackHeader &header,
                                                const RecordWalk &, const ByteBuffer &payload) {
        uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
        bool good = true;
        if (header.Compressed != 0) {
            // This check comes before the declared size is read, and so before it decides how much
            // to allocate. A raw record skips the whole block and is good once its payload has
            // been read.
            good = StreamIsPlausible(payload.Data(), payload_size);
            ByteBuffer contents;
            uint32_t declared = good ? DeclaredSize(payload.Data()) : 0;
            // Widened before the addition: with a 64-bit size_t, a declared size of 4294967295
            // asks for 4294967296 bytes, where a 32-bit sum would wrap to 0.
            if (good && !contents.Allocate(static_cast<size_t>(declared) + 1)) {
                WriteLine(stderr, PackLog::NoMemory(path));
                good = false;
            }
            if (good) {
                uint32_t decoded = 0;
                codec.Decode(contents.Data(), &decoded, payload.Data(), payload_size);
                // decoded starts at 0, so a Decode that leaves it untouched fails the record. A
                // stream that declares 500 bytes and yields 499 fails too, and so does one that
                // declares and yields 0.
                good = decoded != 0 && decoded == declared;
            }
        }
        PrintRecordLine(StoredName(header) + (good ? ": good" : ": failed"), good, quiet);
        return good;
    });
}
