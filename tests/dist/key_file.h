// The desktop entry format that desktop entries, Dolphin's service menus and
// Nemo's actions share: [Group] lines, then Key=Value lines.
#pragma once

#include <map>
#include <string>
#include <vector>

// The keys of one group, "Desktop Entry" for [Desktop Entry]; empty when the
// text has no such group.
std::map<std::string, std::string> KeyFileGroup(const std::string &text, const std::string &group);

// The items of a ;-separated list value, "a;b;" giving {"a", "b"}.
std::vector<std::string> SplitList(const std::string &value);
