// A stream read to its end when it is opened (StreamInputs.h): standard
// input, or a stream named by its path (PathKind.h).
#pragma once

#include "FileAccess.h"

#include <string>

// The handle under which the stream stays known until CloseStream, so
// that no file of the file access can have the same one, with its bytes
// and facts; kNoFile, with errno set, when it cannot be opened or read.
FileHandle ReadStreamToEnd(const std::string &path, bool standard_input, std::string &bytes, FileFacts &facts);

bool CloseStream(FileHandle stream);
