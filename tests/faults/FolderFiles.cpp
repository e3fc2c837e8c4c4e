/*
 * Turns a folder tree into a map from relative path to contents, so that two states can be
 * compared entry by entry, and fills buffers from a seeded generator, so that a test can repeat
 * its data.
 */
#include "FolderFiles.h"

#include <random>

Snapshot TakeSnapshot(const fs::path &folder)
{
    Snapshot snapshot;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // Lexically: fs::relative would follow a symbolic link to where it points.
        std::string name = entry.path().lexically_relative(folder).string();
        // Links are tested first because is_directory follows them: a link to a folder would
        // otherwise be recorded as "<folder>" and its target lost.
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
    // The first pass walks only the old names, so entries that were added need this second one.
    for (const auto &[name, contents] : after)
        if (!before.count(name))
            text += "new: " + name + " (" + std::to_string(contents.size()) + " bytes)\n";
    return text;
}

Bytes TextData(size_t size, uint32_t seed)
{
    static const char *words[] = {"tessel ", "packs ", "the ", "files ", "dropped ", "on ",
                                  "its ", "window\n", "into ", "records ", "of ", "LZSS "};
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size + 16);
    while (out.size() < size)
        out += words[random() % std::size(words)];
    // The last word may run past size and is cut here; at 8 characters at most, it fits the 16
    // spare bytes reserved.
    out.resize(size);
    return out;
}

Bytes NoiseData(size_t size, uint32_t seed)
{
    std::mt19937_64 random(seed);
    Bytes out(size, '\0');
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word = random();
        // Low byte first; with a size of 10 the second word gives only its 2 lowest bytes.
        for (size_t k = 0; k < 8 && i + k < size; k++)
            out[i + k] = static_cast<char>(word >> (8 * k));
    }
    return out;
}

Bytes RunsData(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size + 64);
    // Each run has 1 to 60 bytes of value 0, 50, 100, 150 or 200; the last is cut to size.
    while (out.size() < size)
        out.append(1 + random() % 60, static_cast<char>(random() % 5 * 50));
    out.resize(size);
    return out;
}
