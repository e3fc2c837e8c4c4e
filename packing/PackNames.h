// Names and paths of the packed file format: the StoredName field, the name
// part of a path, the packed name of an input and the folder of a file, by
// the rules of the system the program is built for.
#pragma once

#include <string>

// Clears the field to NUL bytes and copies the name to its start; the name
// must fit the 256-byte field.
void FillNameField(char (&field)[256], const std::string &name);

// The bytes of the field up to its first NUL, or all 256 without one.
std::string ReadNameField(const char (&field)[256]);

// The names of NameRules::ThisSystem(), for the system the program is
// built for; see there.
std::string NamePart(const std::string &path);
std::string FolderPart(const std::string &path);
std::string PackedName(const std::string &path);
std::string SafeStoredName(const std::string &stored);
bool NameHasBackslash(const std::string &path);
std::string PathInFolder(const std::string &folder, const std::string &name);

// Where a record of the packed file goes: the packed file's folder joined
// with the name.
std::string OutputPath(const std::string &packed_path, const std::string &name);
