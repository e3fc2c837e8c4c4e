// What stands under a path, as the command line needs to know before the
// jobs open anything: a folder (-C, -r), or a stream that is read to its
// end instead of as a file (StreamInputs.h). Links are followed.
#pragma once

#include <string>

bool IsFolder(const std::string &path);

// A pipe, a terminal, a FIFO or a socket named by its path.
bool NamesAStream(const std::string &path);
