#include "OpenWithPaths.h"

std::vector<std::string> LocalPathsFromArguments(const std::vector<std::string> &arguments,
                                                 const std::string &working_folder)
{
    std::vector<std::string> paths;
    for (const std::string &argument : arguments) {
        if (argument.empty())
            continue;
        if (argument[0] == '/') {
            paths.push_back(argument);
        } else if (!working_folder.empty()) {
            const bool has_slash = working_folder.back() == '/';
            paths.push_back(working_folder + (has_slash ? "" : "/") + argument);
        }
    }
    return paths;
}
