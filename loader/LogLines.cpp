#include "LogLines.h"

std::vector<std::string> LogLines(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i++;
        if (i + 1 < text.size())
            lines.emplace_back();
    }
    return lines;
}
