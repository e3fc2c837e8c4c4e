/*
 * Replaces folders by their files in input order, keeping an input that is empty, no folder or
 * fails to open.
 */
#include "FolderWalk.h"

#include "PathKind.h"

WalkedInputs FilesUnderFolders(const std::vector<std::string> &inputs)
{
    WalkedInputs found;
    for (const std::string &input : inputs)
        if (input.empty() || !IsFolder(input) || !WalkFolder(input, found))
            found.files.push_back(input);
    return found;
}
