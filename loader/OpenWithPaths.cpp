#include "OpenWithPaths.h"

#include <cctype>

namespace {

#ifdef _WIN32
// A drive letter's root ("C:\", "C:/"), a UNC path ("\\server\share") or a
// path of the "\\?\" form; "/" separates as "\" does. A name that begins
// with one separator alone is rooted on the working folder's drive.
constexpr char kSeparator = '\\';

bool IsSeparator(char character)
{
    return character == '\\' || character == '/';
}

bool IsAbsolute(const std::string &path)
{
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       IsSeparator(path[2]);
    const bool unc = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    return drive || unc;
}

std::string InFolder(const std::string &folder, const std::string &name)
{
    if (IsSeparator(name[0]))
        return folder.size() >= 2 && folder[1] == ':' ? folder.substr(0, 2) + name : name;
    return folder + (IsSeparator(folder.back()) ? "" : std::string(1, kSeparator)) + name;
}
#else
bool IsAbsolute(const std::string &path)
{
    return path[0] == '/';
}

std::string InFolder(const std::string &folder, const std::string &name)
{
    return folder + (folder.back() == '/' ? "" : "/") + name;
}
#endif

}  // namespace

std::vector<std::string> LocalPathsFromArguments(const std::vector<std::string> &arguments,
                                                 const std::string &working_folder)
{
    std::vector<std::string> paths;
    for (const std::string &argument : arguments) {
        if (argument.empty())
            continue;
        if (IsAbsolute(argument))
            paths.push_back(argument);
        else if (!working_folder.empty())
            paths.push_back(InFolder(working_folder, argument));
    }
    return paths;
}
