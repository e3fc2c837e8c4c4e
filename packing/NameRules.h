// How a system's paths split into a folder part and a name, and which names
// it cannot hold as files. Both forms are here, whatever the build, so that
// each can be tried on any system; the engine takes the one of the system it
// is built for.
//
// Linux: only "/" ends a folder part; "\" and ":" are bytes of a name, and
// every name but "." and ".." can be a file's.
// Windows: "\", "/" and ":" all end a folder part, so that a drive ("C:"),
// a server's share ("\\server\share\") or a "\\?\" prefix is a folder part
// like any other and an alternate stream ("name:stream") is out of reach.
// A device's name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any case and
// with any extension) opens the device instead of a file, and a name ending
// in a dot or a space opens the file without them: neither can be a file's
// name there.
#pragma once

#include <string>

// Why a name cannot be a file's on the system whose rules are asked.
enum class NameTrouble {
    None,
    Device,           // the system opens a device under it
    EndsInDotOrSpace  // the system drops the dots and spaces at its end
};

class NameRules {
public:
    static const NameRules &Linux();
    static const NameRules &Windows();
    // The rules of the system the program is built for.
    static const NameRules &ThisSystem();

    // The text after the last separator of a path.
    std::string NamePart(const std::string &path) const;

    // The path up to its last separator with it included; empty without one.
    std::string FolderPart(const std::string &path) const;

    // The path with the extension of its name part replaced by ".LZS": the
    // text from the last "." after the last separator.
    std::string PackedName(const std::string &path) const;

    // The last component of a name read from a packed file: everything up to
    // its last "/" or "\" dropped (a packed file made on Windows separates
    // folders with "\"), and on Windows up to its last ":" too. Empty when
    // nothing usable is left, that is for an empty name and for "." and "..".
    std::string SafeStoredName(const std::string &stored) const;

    // True when the name part of the path holds a "\": unpacked, such a name
    // would be cut there, so it cannot be restored under its own name. Never
    // on Windows, where a "\" ends the folder part.
    bool NameHasBackslash(const std::string &path) const;

    // The name inside folder: folder, a separator unless it ends in one, and
    // the name.
    std::string PathInFolder(const std::string &folder, const std::string &name) const;

    // Why a name (no folder part) cannot be a file's here.
    NameTrouble TroubleOf(const std::string &name) const;

    // The form under which two names are one file's: the name itself, or on
    // Windows with its letters A to Z in lower case, as its file systems take
    // them for one. (They fold the letters of other scripts too; two such
    // names still meet at the file they name.)
    std::string SameFileKey(const std::string &name) const;

private:
    NameRules(const char *separators, const char *stored_separators, bool windows_names, char joint)
        : separators_(separators), stored_separators_(stored_separators), windows_names_(windows_names),
          joint_(joint)
    {
    }

    size_t NameStart(const std::string &path) const;

    const char *separators_;         // the bytes that end a folder part
    const char *stored_separators_;  // those of a stored name
    bool windows_names_;             // devices, trailing dots and spaces, case
    char joint_;                     // what PathInFolder puts between folder and name
};
