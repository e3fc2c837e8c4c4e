// tessel-cli test: every record of each packed file decoded in memory,
// nothing written.
#pragma once

#include <string>
#include <vector>

struct Command;
struct TCodecEntries;

// Decodes every record in memory and prints it as good or failed. Returns
// the number of files with a failed or unreadable record.
// Only the records stored under a name of only are decoded (every one when
// it is empty); each name of only that no record has counts as a failed
// file.
int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet,
                    const std::vector<std::string> &only = {});

// The command, with the loaded codec; returns the exit status.
int RunTest(const Command &command);
