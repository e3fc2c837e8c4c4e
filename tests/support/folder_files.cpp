/*
 * Records a folder tree as a map from relative path to contents or marker text, and words the
 * differences between two such maps. Both are sorted by name, so equal trees give equal snapshots
 * whatever order the folder is walked in.
 */
#include "folder_files.h"


Snapshot TakeSnapshot(const fs::path &folder)
{
    Snapshot snapshot;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // Lexically: fs::relative would follow a symbolic link to where it points.
        std::string name = entry.path().lexically_relative(folder).string();
        // Links are tested first because is_directory() follows them: a link to a folder would
        // otherwise be recorded as a folder.
        if (entry.is_symlink())
            snapshot[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            snapshot[name] = "<folder>";
        else
            snapshot[name] = ReadBytes(entry.path());
    }
    return snapshot;
}

std::string Differences(const Snapshot &before, const Snapshot &after)
{
    std::string text;
    for (const auto &[name, contents] : before) {
        auto found = after.find(name);
        if (found == after.end())
            text += "gone: " + name + "\n";
        else if (found->second != contents)
            text += "changed: " + name + " (" + std::to_string(contents.size()) + " -> " +
                    std::to_string(found->second.size()) + " bytes)\n";
    }
    // Names in both maps were compared above, so additions are all that is left.
    for (const auto &[name, contents] : after)
        if (!before.count(name))
            text += "new: " + name + " (" + std::to_string(contents.size()) + " bytes)\n";
    return text;
}
