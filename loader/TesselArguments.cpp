/*
 * Turns the command line into a start action and a list of paths, reading an option only from the
 * first argument.
 */
#include "TesselArguments.h"

#include "filedrag.h"

TStartRequest StartRequestFromArguments(const std::vector<std::string> &arguments,
                                        const std::string &working_folder)
{
    TStartRequest request;
    auto files = arguments.begin();
    if (files != arguments.end()) {
        if (*files == "--unpack")
            request.action = TStartAction::Unpack;
        else if (*files == "--pack")
            request.action = TStartAction::Pack;
        // Skips the option; a first file name stays in the list.
        if (request.action != TStartAction::None)
            ++files;
    }
    request.paths = LocalPathsFromArguments(std::vector<std::string>(files, arguments.end()), working_folder);
    return request;
}
