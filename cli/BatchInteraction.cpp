/*
 * Records which owner holds each file and place key, and sets found_ when a target meets a key of
 * another owner. Adding an input compares nothing, so inputs must be added before the targets they
 * could clash with.
 */
#include "BatchInteraction.h"

void BatchInteraction::Hold(std::unordered_map<std::string, size_t> &keys, const std::string &key, size_t owner)
{
    if (key.empty())
        return;
    auto [held, added] = keys.emplace(key, owner);
    // A second owner turns the entry into kManyOwners, which equals no list index, so HeldByOther
    // then answers true for each of them.
    if (!added && held->second != owner)
        held->second = kManyOwners;
}

bool BatchInteraction::HeldByOther(const std::unordered_map<std::string, size_t> &keys, const std::string &key,
                                   size_t owner) const
{
    if (key.empty())
        return false;
    auto held = keys.find(key);
    return held != keys.end() && held->second != owner;
}

void BatchInteraction::AddInput(size_t owner, const std::string &path)
{
    PathKeys keys = identity_.KeysOf(path);
    Hold(inputs_, keys.file, owner);
    Hold(inputs_, keys.place, owner);
}

void BatchInteraction::AddTarget(size_t owner, const std::string &path)
{
    PathKeys keys = identity_.KeysOf(path);
    for (const std::string *key : {&keys.file, &keys.place})
        if (HeldByOther(inputs_, *key, owner) || HeldByOther(targets_, *key, owner))
            found_ = true;
    Hold(targets_, keys.file, owner);
    Hold(targets_, keys.place, owner);
}
