// A folder that the parent holds open while a worker writes in it, and what
// the parent looks at and cleans in it once the worker has ended: what
// stands under a name (links not followed), the start and size of a
// regular file, and the entries to remove. It works through the folder
// held, not its path, so that a folder renamed meanwhile is still the one
// looked in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class HandedFolder {
public:
    explicit HandedFolder(const std::string &path);
    ~HandedFolder();
    HandedFolder(HandedFolder &&other) noexcept;
    HandedFolder &operator=(HandedFolder &&other) = delete;
    HandedFolder(const HandedFolder &) = delete;
    HandedFolder &operator=(const HandedFolder &) = delete;

    bool IsOpen() const;
    // The folder's own identity, and that of what stands under a name in
    // it; none when it cannot be looked at. Equal identities are one file.
    std::optional<std::string> Identity() const;
    std::optional<std::string> IdentityOf(const std::string &name) const;
    // The first size bytes of the regular file under name, and its size.
    bool ReadStart(const std::string &name, void *data, size_t size, int64_t &file_size) const;
    // Removes each entry whose name matches.
    void RemoveEntries(const std::function<bool(const std::string &name)> &matches) const;

private:
    intptr_t folder_;  // the system's handle or descriptor, -1 for none
};
