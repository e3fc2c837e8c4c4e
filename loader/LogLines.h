// How one logged text becomes lines of the log window's memo: a carriage
// return, a line feed or the pair of them starts a further line; a break at
// the very end adds no empty line. An empty text is one empty line.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> LogLines(const std::string &text);
