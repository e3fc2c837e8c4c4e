// UTF-8 inside the program, UTF-16 at the system's boundary. A path goes to
// the wide-character calls as a full path in the "\\?\" form, which takes
// paths of any length (up to the system's 32767 characters) and every name
// as it is, without the working folder or device names ("NUL", "CON")
// coming into it.
#pragma once

#include <string>

// The UTF-16 of UTF-8 text; false, and errno at EILSEQ, for text that is
// not UTF-8.
bool WideOf(const std::string &text, std::wstring &wide);

// The UTF-8 of UTF-16 text (a lone surrogate becomes U+FFFD).
std::string Utf8Of(const std::wstring &wide);

// The full "\\?\" path of a path given as the user gave it, relative to the
// working folder or not, with "/" or "\" between its parts; false, with
// errno set, when it cannot be made.
bool SystemPath(const std::string &path, std::wstring &system);
