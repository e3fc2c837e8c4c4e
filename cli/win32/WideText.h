// Text at the Windows boundary: the program works in UTF-8, and the wide
// calls take and give UTF-16.
#pragma once

#include <string>

std::wstring WideOf(const std::string &utf8);
std::string Utf8Of(const wchar_t *wide, size_t length);

// A path as CreateFileW takes it: UTF-16, and in the \\?\ form when it is
// too long for the plain one (that form takes no "/" and no relative
// parts, so the path is made whole first).
std::wstring SystemPath(const std::string &path);
