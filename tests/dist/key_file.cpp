/*
 * Reads key files line by line, without trimming spaces or resolving escapes.
 */
#include "key_file.h"

#include <sstream>

std::map<std::string, std::string> KeyFileGroup(const std::string &text, const std::string &group)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool in_group = false;
    while (std::getline(lines, line)) {
        // Each header switches in_group, so repeated groups merge and a later key wins. Splitting
        // at the first '=' turns "Exec=a --b=c" into "Exec" and "a --b=c".
        if (!line.empty() && line[0] == '[')
            in_group = line == "[" + group + "]";
        else if (in_group && line.find('=') != std::string::npos)
            keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    return keys;
}

std::vector<std::string> SplitList(const std::string &value)
{
    std::vector<std::string> items;
    std::istringstream parts(value);
    std::string item;
    while (std::getline(parts, item, ';'))
        if (!item.empty())
            items.push_back(item);
    return items;
}
