// tessel-cli list and test: walk packed files without writing anything.
#pragma once

#include <string>
#include <vector>

struct TCodecEntries;

// Both print names as they are stored, folder parts and all. Lines of
// records go to standard output; when quiet, only those of bad records, to
// standard error. Why a file cannot be walked goes to standard error.

// Prints a line per record: stored name, raw or compressed, payload size,
// unpacked size and, with positions, the record's offset in the packed file
// ("0x" and 8 hex digits), separated by tabs. Returns the number of files
// that failed.
int ListPackedFiles(const std::vector<std::string> &paths, bool quiet, bool with_positions);

// Decodes every record in memory and prints it as good or failed. Returns
// the number of files with a failed or unreadable record.
int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet);
