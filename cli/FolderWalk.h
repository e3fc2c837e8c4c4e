// The inputs of "encode -r": every folder among them is walked, and each
// regular file under it becomes an input of its own.
#pragma once

#include <string>
#include <vector>

// The inputs with each folder replaced by the regular files under it, in
// name order, each folder's files and subfolders taken together. Symbolic
// links under a folder are not followed and, like FIFOs, devices and
// sockets, left out; an input given as a link to a folder is walked. A
// folder that cannot be read stays in the list as it is, so that the batch
// reports it as a file that cannot be opened.
std::vector<std::string> FilesUnderFolders(const std::vector<std::string> &inputs);
