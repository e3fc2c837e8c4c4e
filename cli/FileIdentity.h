// The keys under which two paths can name the same file: the file itself
// (its identity, links followed) when it exists, and the place a new file
// of that path would take (its folder's identity, and its name as the
// folder tells names apart).
#pragma once

#include <string>
#include <unordered_map>

struct PathKeys {
    std::string file;   // empty when nothing stands under the path
    std::string place;  // the literal path when its folder cannot be looked at
};

// Takes the keys of paths; the files of a batch mostly share a folder or
// two, which it looks at only once.
class FileIdentity {
public:
    PathKeys KeysOf(const std::string &path);

private:
    std::unordered_map<std::string, std::string> folders_;  // folder part -> its key, empty if none
};
