// tessel-cli list: a line per record of each packed file, nothing written.
#pragma once

#include <string>
#include <vector>

struct Command;

// Prints a line per record: stored name, raw or compressed, payload size,
// unpacked size and, with positions, the record's offset in the packed file
// ("0x" and 8 hex digits), separated by tabs. Returns the number of files
// that failed.
// Only the records stored under a name of only are listed (every one when
// it is empty); each name of only that no record has counts as a failed
// file.
int ListPackedFiles(const std::vector<std::string> &paths, bool quiet, bool with_positions,
                    const std::vector<std::string> &only = {});

// The command, with --long for the positions; returns the exit status.
int RunList(const Command &command);
