// A large regular input, or a large payload of a packed file, is mapped
// instead of read into memory: its bytes are then read where the system
// holds them already, and no copy of them takes memory of the process's
// own. The file stays open while it is mapped, so that the map's end can
// tell whether the file stayed as it was read.
#pragma once

#include "FileAccess.h"

#include <cstddef>
#include <cstdint>

class InputMap {
public:
    explicit InputMap(FileAccess &files) : files_(files) {}
    InputMap(const InputMap &) = delete;
    InputMap &operator=(const InputMap &) = delete;
    ~InputMap() { End(); }

    // Maps the first size bytes of the open file; with take_file the map
    // takes the file over, to close it at the end. False, the file left to
    // the caller, when the file layer cannot map it.
    bool Map(FileHandle file, size_t size, bool take_file);

    bool IsMapped() const { return map_ != nullptr; }
    const uint8_t *Data() const { return map_; }

    // Ends the map, and closes a file taken over. True when every byte read through
    // the map was the file's: no page was gone when it was read, and the
    // file is no shorter now than when it was mapped (a cut within the
    // last page leaves no page to miss).
    bool End();

private:
    FileAccess &files_;
    FileHandle file_ = kNoFile;
    const uint8_t *map_ = nullptr;
    size_t size_ = 0;
    bool owns_file_ = false;
};
