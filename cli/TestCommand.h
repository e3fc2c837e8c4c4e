// tessel-cli test: every record of each packed file decoded in memory,
// nothing written.
#pragma once

#include <string>
#include <vector>

struct Command;
struct TCodecEntries;

// Decodes every record in memory and prints it as good or failed. Returns
// the number of files with a failed or unreadable record.
int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet);

// The command, with the loaded codec; returns the exit status.
int RunTest(const Command &command);
