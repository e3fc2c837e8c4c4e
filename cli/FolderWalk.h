// The inputs of "encode -r": every folder among them is walked, and each
// regular file under it becomes an input of its own.
#pragma once

#include "FileAccess.h"

#include <string>
#include <utility>
#include <vector>

struct WalkedInputs {
    std::vector<std::string> files;
    // Each walked folder that holds one of the files, by the name the files'
    // paths give it, and what it was when it was walked.
    std::vector<std::pair<std::string, FileFacts>> folders;
    // Each regular file found in a walked folder, and what it was when it
    // was walked.
    std::vector<std::pair<std::string, FileFacts>> found_files;
};

// The inputs with each folder replaced by the regular files under it, in
// name order, each folder's files and subfolders taken together, at any
// depth and any length of path. Symbolic links under a folder are not
// followed and, like FIFOs, devices and sockets, left out; an input given
// as a link to a folder is walked. A folder that cannot be read, and an
// entry that cannot be looked at for any reason but its being gone since
// its folder was read, stay in the list as they are, so that the batch
// reports each of them as a file that cannot be opened.
WalkedInputs FilesUnderFolders(const std::vector<std::string> &inputs);

// Walks the folder, given by its path, into found; false when it cannot be
// opened. Each system walks its own way (posix/FolderWalk.cpp,
// win32/FolderWalk.cpp).
bool WalkFolder(const std::string &folder, WalkedInputs &found);
