// A folder held open through a file layer for as long as this object lives
// or until another folder is held in its place (FileAccess::HoldFolder).
#pragma once

#include "FileAccess.h"

#include <string>

class HeldFolder {
public:
    explicit HeldFolder(FileAccess &files) : files_(files) {}
    HeldFolder(FileAccess &files, const std::string &folder) : files_(files) { Hold(folder); }
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;
    ~HeldFolder() { Release(); }

    // Releases the folder held before, if any, and holds this one.
    void Hold(const std::string &folder)
    {
        Release();
        files_.HoldFolder(folder);
        folder_ = folder;
        holding_ = true;
    }

    void Release()
    {
        if (holding_)
            files_.ReleaseFolder(folder_);
        holding_ = false;
    }

private:
    FileAccess &files_;
    std::string folder_;
    bool holding_ = false;
};
