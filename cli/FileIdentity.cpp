/*
 * Builds the two keys of a path, remembering each folder's identity, or an empty string where the
 * lookup failed, so that no folder is looked up twice.
 */
#include "FileIdentity.h"

#include "PackNames.h"
#include "PathFacts.h"

PathKeys FileIdentity::KeysOf(const std::string &path)
{
    PathKeys keys;
    PathFacts facts;
    if (FactsOfPath(path, true, facts))
        keys.file = facts.identity;
    std::string folder = FolderPart(path);
    auto [known, added] = folders_.emplace(folder, std::string());
    // An empty folder part stands for the current directory.
    if (added && FactsOfPath(folder.empty() ? "." : folder, true, facts))
        known->second = facts.identity;
    keys.place = known->second.empty() ? path : known->second + "/" + NameKey(NamePart(path));
    return keys;
}
