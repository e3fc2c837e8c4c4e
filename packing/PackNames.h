// Names and paths of the packed file format: the StoredName field, the name
// part of a path, the packed name of an input and the folder of a file.
#pragma once

#include <string>

// Clears the field to NUL bytes and copies the name to its start; the name
// must fit the 256-byte field.
void FillNameField(char (&field)[256], const std::string &name);

// The bytes of the field up to its first NUL, or all 256 without one.
std::string ReadNameField(const char (&field)[256]);

// The text after the last "/" of a path.
std::string NamePart(const std::string &path);

// The path up to its last "/" with that "/" included; empty without one.
std::string FolderPart(const std::string &path);

// The path with the extension of its name part replaced by ".LZS": the text
// from the last "." after the last "/".
std::string PackedName(const std::string &path);

// The last component of a name read from a packed file: everything up to its
// last "/" or "\" dropped (a packed file made on Windows separates folders
// with "\"); ":" is an ordinary byte of a name. Empty when nothing usable is
// left, that is for an empty name and for "." and "..".
std::string SafeStoredName(const std::string &stored);

// True when the name part of the path holds a "\": unpacked, such a name
// would be cut there, so it cannot be restored under its own name.
bool NameHasBackslash(const std::string &path);

// Where a record of the packed file goes: the packed file's folder joined
// with the name.
std::string OutputPath(const std::string &packed_path, const std::string &name);

// The name inside folder: folder, a "/" unless it ends in one, and the name.
std::string PathInFolder(const std::string &folder, const std::string &name);
