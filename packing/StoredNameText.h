// A stored name is 8-bit text in the system's own character set, and the
// program's names are UTF-8: on Windows the two differ (the system's ANSI
// code page), on Linux they are the same bytes. These convert between them,
// exactly or not at all.
#pragma once

#include <string>

// The bytes that store name; false when the system's character set cannot
// hold it exactly.
bool StoredFromName(const std::string &name, std::string &stored);

// The name that stored bytes read back as; false when they are no text of
// the system's character set.
bool NameFromStored(const std::string &stored, std::string &name);

// The stored bytes as the program's text where they read back as one, else
// the bytes as they are: what a listing shows and what a chosen record's
// name is compared with.
inline std::string StoredNameAsText(const std::string &stored)
{
    std::string name;
    return NameFromStored(stored, name) ? name : stored;
}
