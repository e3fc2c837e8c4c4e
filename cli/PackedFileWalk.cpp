/*
 * Walks packed files record by record and leaves the judging of each record to a visit that the
 * caller supplies. CountFailedFiles runs WalkPackedFile on each path, which reads a header, then
 * its payload, then calls the visit, until the walk is at its end. ChosenOnly wraps a visit to
 * filter records by name, and ReportNamesNotFound is for use after the walk, when the choice has
 * been asked about the records.
 */
#include "PackedFileWalk.h"

#include "PackingJobs.h"
#include "PackLog.h"
#include "PackNames.h"
#include "RecordWalk.h"
#include "StandardOutput.h"
#include "StoredNameText.h"
#include "StreamInputs.h"
#include "TerminalText.h"

#include <cerrno>
#include <cstdio>

namespace {

// A failed file call's line, then the system's reason the call left, if any.
void ReportFileFailure(const std::string &line, const std::string &path)
{
    // Taken before anything is written, since writing the line may itself change errno.
    const int error = errno;
    WriteLine(stderr, line);
    if (error != 0)
        WriteLine(stderr, ReasonLine(path, error));
}

// Why a walk stopped, in the decode job's words, on standard error; every
// line names the packed file.
void ReportStop(WalkStep step, const std::string &path, const RecordWalk &walk)
{
    switch (step) {
    case WalkStep::Ready:
        return;
    case WalkStep::ReadFailed:
        ReportFileFailure(PackLog::CannotRead(path), path);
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
    case WalkStep::NameNotText:
        WriteLine(stderr, PackLog::InPackedFile(path, PackLog::kStoredNameOutsideCodePage));
        return;
    case WalkStep::OutOfMemory:
        WriteLine(stderr, PackLog::NoMemory(path));
        return;
    }
}

// Walks one packed file and hands every record to visit; false when the file
// cannot be walked to its end or visit reports a bad record.
bool WalkPackedFile(const std::string &path, const RecordVisit &visit)
{
    StreamInputs files(SystemFileAccess(), "-");
    RecordWalk walk(files);
    if (!walk.Open(path)) {
        ReportFileFailure(PackLog::CannotOpen(path), path);
        return false;
    }
    bool all_good = true;
    // The first header is asked for before AtEnd is, so a file must give at least one readable
    // record to count as good.
    do {
        TPackHeader header;
        ByteBuffer payload;
        WalkStep step = walk.NextHeader(header);
        // The payload is read only after a good header; a failure of either ends up in the same
        // step and is reported once below.
        if (step == WalkStep::Ready)
            step = walk.ReadPayload(header, payload);
        if (step != WalkStep::Ready) {
            ReportStop(step, path, walk);
            return false;
        }
        // The visit stands first so that it still runs after a bad record: good, bad, good visits
        // all three and returns false.
        all_good = visit(path, header, walk, payload) && all_good;
    } while (!walk.AtEnd());
    return all_good;
}

}  // namespace

int CountFailedFiles(const std::vector<std::string> &paths, const RecordVisit &visit)
{
    int failures = 0;
    // A failed file does not stop the others: with the second of three failing, the third is still
    // walked and the result is 1.
    for (const std::string &path : paths)
        failures += WalkPackedFile(path, visit) ? 0 : 1;
    return failures;
}

RecordVisit ChosenOnly(RecordChoice &choice, RecordVisit visit)
{
    // The choice is held by reference, so that what it learns stays with the caller; it must
    // outlive the returned visit. The inner visit is moved in and owned.
    return [&choice, visit = std::move(visit)](const std::string &path, const TPackHeader &header,
                                               const RecordWalk &walk, const ByteBuffer &payload) {
        // A record not taken gives true without reaching the inner visit, so it can't make its
        // file fail.
        return !choice.Takes(StoredName(header), walk.Name()) || visit(path, header, walk, payload);
    };
}

int ReportNamesNotFound(const RecordChoice &choice)
{
    const std::vector<std::string> missing = choice.NamesNotFound();
    for (const std::string &name : missing)
        WriteLine(stderr, PackLog::NoRecordNamed(name));
    return static_cast<int>(missing.size());
}

void PrintRecordLine(const std::string &line, bool good, bool quiet)
{
    if (!quiet)
        PrintLine(line);
    else if (!good)
        WriteLine(stderr, line);
}

std::string StoredName(const TPackHeader &header)
{
    return StoredNameAsText(ReadNameField(header.StoredName));
}
