// tessel-cli list and test: walk packed files without writing anything.
#pragma once

#include <string>
#include <vector>

struct TCodecEntries;

// Prints a line per record: stored name, raw or compressed, payload size,
// unpacked size, separated by tabs. Returns the number of files that failed.
int ListPackedFiles(const std::vector<std::string> &paths, bool quiet);

// Decodes every record in memory and prints it as good or failed. Returns
// the number of files with a failed or unreadable record.
int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet);
