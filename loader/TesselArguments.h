// What the command line asks of the window program: the files to list, as
// "open with" passes them, and whether to unpack or pack them at once.
//
//   Tessel [FILE...]            list the files
//   Tessel --unpack FILE...     list them and run Do Decode
//   Tessel --pack FILE...       list them and run Do Encode, one packed file each
#pragma once

#include <string>
#include <vector>

enum class TStartAction { None, Unpack, Pack };

struct TStartRequest {
    TStartAction action = TStartAction::None;
    std::vector<std::string> paths;
};

// The request of these arguments (the program's name left out). Only a first
// argument of "--unpack" or "--pack" is an option; everything else names a
// file, as LocalPathsFromArguments takes it in working_folder.
TStartRequest StartRequestFromArguments(const std::vector<std::string> &arguments,
                                        const std::string &working_folder);
