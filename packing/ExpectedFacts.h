// What a file layer's ExpectFolder and ExpectFile calls noted: the facts
// that the folder or file found under a name must have. Safe on any thread.
#pragma once

#include "FileAccess.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

class ExpectedFacts {
public:
    void ExpectFolder(const std::string &key, const FileFacts &facts) { Note(folders_, key, facts); }
    void ExpectFile(const std::string &path, const FileFacts &facts) { Note(files_, path, facts); }

    // What the folder of this key, or the file at this path, must be, if
    // anything.
    std::optional<FileFacts> Folder(const std::string &key) const { return Find(folders_, key); }
    std::optional<FileFacts> File(const std::string &path) const { return Find(files_, path); }

private:
    using Facts = std::map<std::string, FileFacts>;

    void Note(Facts &facts, const std::string &name, const FileFacts &expected)
    {
        std::lock_guard<std::mutex> hold(lock_);
        facts[name] = expected;
    }

    std::optional<FileFacts> Find(const Facts &facts, const std::string &name) const
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = facts.find(name);
        return found == facts.end() ? std::nullopt : std::optional<FileFacts>(found->second);
    }

    mutable std::mutex lock_;
    Facts folders_;
    Facts files_;  // by their paths
};
