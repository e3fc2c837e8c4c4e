// The names the engine refuses before it reads or makes a file: what cannot
// be stored in a record's StoredName, and what cannot be a file's name on
// this system. Each refusal is the failure line that tells why.
#pragma once

#include <string>

// The line that refuses to pack input for its name, or empty.
std::string InputNameRefusal(const std::string &input);

// The line that refuses to make a file at path for its name, or empty.
std::string OutputNameRefusal(const std::string &path);

// The bytes of the StoredName of an input that InputNameRefusal lets pass:
// its name part in the system's 8-bit character set.
std::string StoredNameOf(const std::string &input);
