// The files that "open with" hands the window program on its command line.
#pragma once

#include <string>
#include <vector>

// The files named on a command line (the desktop's "open with", which
// passes file names), as full paths the way a drop reports them: a relative
// name is taken in working_folder, an empty argument is left out. Every
// other argument is a file name, one that begins with "file:" too: only a
// drop carries URIs. On Windows a full path begins with a drive letter's
// root or with two separators (a UNC path, a path of the form \\?\), "/"
// separates as a backslash does, and a relative name is joined to
// working_folder with a backslash.
std::vector<std::string> LocalPathsFromArguments(const std::vector<std::string> &arguments,
                                                 const std::string &working_folder);
