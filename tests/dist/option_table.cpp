/*
 * Splits the text into lines and words, then files an option's words as spellings, value or
 * commands by their first character alone, so the three kinds may come in any order.
 */
#include "option_table.h"

#include <sstream>

OptionTable ReadOptionTable(const std::string &text)
{
    OptionTable table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        if (words[0] == "commands") {
            table.commands.assign(words.begin() + 1, words.end());
            continue;
        }
        TableOption option;
        for (size_t i = 1; i < words.size(); i++) {
            // Stream extraction yields no empty word, so the first character exists; "=DIR" is
            // stored as "DIR".
            if (words[i][0] == '-')
                option.spellings.push_back(words[i]);
            else if (words[i][0] == '=')
                option.value = words[i].substr(1);
            else
                option.commands.push_back(words[i]);
        }
        table.options.push_back(option);
    }
    return table;
}

bool HasLetter(const TableOption &option)
{
    // "-n" passes; the test of the second character keeps "--" out.
    for (const std::string &spelling : option.spellings)
        if (spelling.size() == 2 && spelling[0] == '-' && spelling[1] != '-')
            return true;
    return false;
}
