// What list and test share: walking packed files record by record without
// writing anything. Names are printed as they are stored, folder parts and
// all. Lines of records go to standard output; when quiet, only those of
// bad records, to standard error. Why a file cannot be walked goes to
// standard error, in the decode job's words.
#pragma once

#include "ByteBuffer.h"
#include "RecordChoice.h"
#include "TPackHeader.h"

#include <functional>
#include <string>
#include <vector>

class RecordWalk;

// A visit gets the packed file's path, the record's header, the walk and the
// record's payload, and says whether the record is good.
using RecordVisit =
    std::function<bool(const std::string &, const TPackHeader &, const RecordWalk &, const ByteBuffer &)>;

// Walks each packed file and hands every record to visit. Returns the number
// of files that could not be walked to their end or held a bad record.
int CountFailedFiles(const std::vector<std::string> &paths, const RecordVisit &visit);

// The visit for the records the choice takes; every other record is
// passed over as good.
RecordVisit ChosenOnly(RecordChoice &choice, RecordVisit visit);

// Tells each chosen name that no record had, on standard error, as a
// failure line; returns how many there were.
int ReportNamesNotFound(const RecordChoice &choice);

// A record's line on standard output; when quiet, only a bad record's line
// is shown, on standard error.
void PrintRecordLine(const std::string &line, bool good, bool quiet);

// The record's name as it is stored, read as the program's text where the
// system's 8-bit character set allows (StoredNameAsText).
std::string StoredName(const TPackHeader &header);
