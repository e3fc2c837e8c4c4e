// What the command line asks of the window program: the files to list, as
// "open with" passes them, and whether to unpack or pack them at once; or
// only its help or version.
//
//   Tessel [FILE...]            list the files
//   Tessel --unpack FILE...     list them and run Do Decode
//   Tessel --pack FILE...       list them and run Do Encode, one packed file each
//   Tessel --help | --version   print and end
#pragma once

#include <string>
#include <vector>

enum class TStartAction { None, Unpack, Pack };

struct TStartRequest {
    TStartAction action = TStartAction::None;
    std::vector<std::string> paths;
};

enum class TCommandKind { Start, Help, Version, UsageError };

struct TCommandLine {
    TCommandKind kind = TCommandKind::Start;
    TStartRequest request;      // for Start
    std::string error;          // for UsageError: what is wrong, one line
    bool display_given = false;  // Qt's "-display NAME" is among the arguments
};

// The command line of these arguments (the program's name left out), as
// they stand before Qt takes its own options out. An argument that begins
// with "-" is an option up to a "--", after which every argument names a
// file; Qt's options, and the values of those that take one, pass to Qt.
// Every other argument names a file, as LocalPathsFromArguments takes it in
// working_folder. The first of --help, --version or a usage error decides.
TCommandLine ReadCommandLine(const std::vector<std::string> &arguments, const std::string &working_folder);

// What --help and --version print.
std::string HelpText();
std::string VersionText();
