#include "InspectCommands.h"

#include "FileAccess.h"
#include "LZSSDLL.h"
#include "PackLog.h"
#include "PackingJobs.h"
#include "RecordWalk.h"
#include "StreamBounds.h"
#include "TerminalText.h"

#include <cstdio>
#include <functional>

namespace {

// Why a walk stopped, in the decode job's words, on standard error.
void ReportStop(WalkStep step, const std::string &path, const RecordWalk &walk)
{
    switch (step) {
    case WalkStep::Ready:
        return;
    case WalkStep::ReadFailed:
        std::fprintf(stderr, "%s\n", PackLog::CannotRead(path).c_str());
        return;
    case WalkStep::NoHeader:
        std::fprintf(stderr, "%s\n%s\n", PackLog::kNoHeader, PackLog::PositionAt(walk.HeaderOffset()).c_str());
        return;
    case WalkStep::WrongVersion:
        std::fprintf(stderr, "%s\n", PackLog::kWrongVersion);
        return;
    case WalkStep::BlankName:
        std::fprintf(stderr, "%s\n", PackLog::kNameBlanked);
        return;
    case WalkStep::OutOfMemory:
        std::fprintf(stderr, "%s\n", PackLog::NoMemory(path).c_str());
        return;
    }
}

using RecordVisit = std::function<bool(const TPackHeader &, const RecordWalk &, const ByteBuffer &)>;

// Walks one packed file and hands every record to visit; false when the file
// cannot be walked to its end or visit reports a bad record.
bool WalkPackedFile(const std::string &path, const RecordVisit &visit)
{
    RecordWalk walk(SystemFileAccess());
    if (!walk.Open(path)) {
        std::fprintf(stderr, "%s\n", PackLog::CannotOpen(path).c_str());
        return false;
    }
    bool all_good = true;
    do {
        TPackHeader header;
        ByteBuffer payload;
        WalkStep step = walk.NextHeader(header);
        if (step == WalkStep::Ready)
            step = walk.ReadPayload(header, payload);
        if (step != WalkStep::Ready) {
            ReportStop(step, path, walk);
            return false;
        }
        all_good = visit(header, walk, payload) && all_good;
    } while (!walk.AtEnd());
    return all_good;
}

int CountFailures(const std::vector<std::string> &paths, const RecordVisit &visit)
{
    int failures = 0;
    for (const std::string &path : paths)
        failures += WalkPackedFile(path, visit) ? 0 : 1;
    std::fflush(stdout);
    return failures;
}

}  // namespace

int ListPackedFiles(const std::vector<std::string> &paths, bool quiet)
{
    return CountFailures(paths, [quiet](const TPackHeader &header, const RecordWalk &walk,
                                        const ByteBuffer &payload) {
        uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
        bool compressed = header.Compressed != 0;
        bool has_prefix = payload_size >= kStreamPrefixSize;
        if (!quiet) {
            std::string unpacked = !compressed ? std::to_string(payload_size)
                                   : has_prefix ? std::to_string(DeclaredSize(payload.Data()))
                                                : std::string("?");
            WriteLine(stdout, walk.Name() + '\t' + (compressed ? "compressed" : "raw") + '\t' +
                                  std::to_string(payload_size) + '\t' + unpacked);
        }
        return !compressed || has_prefix;
    });
}

int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet)
{
    return CountFailures(paths, [&codec, quiet](const TPackHeader &header, const RecordWalk &walk,
                                                const ByteBuffer &payload) {
        uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
        bool good = true;
        if (header.Compressed != 0) {
            good = StreamIsPlausible(payload.Data(), payload_size);
            ByteBuffer contents;
            uint32_t declared = good ? DeclaredSize(payload.Data()) : 0;
            if (good && !contents.Allocate(static_cast<size_t>(declared) + 1)) {
                WriteLine(stderr, PackLog::NoMemory(walk.Name()));
                good = false;
            }
            if (good) {
                uint32_t decoded = 0;
                codec.Decode(contents.Data(), &decoded, payload.Data(), payload_size);
                good = decoded != 0 && decoded == declared;
            }
        }
        if (!quiet)
            WriteLine(stdout, walk.Name() + (good ? ": good" : ": failed"));
        return good;
    });
}
