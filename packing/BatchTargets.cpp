/*
 * Judges targets by device and inode: the constructor records the items' files, NoteWritten adds
 * finished outputs, and MayReplace and Wrote look up a target's current facts among them.
 */
#include "BatchTargets.h"

BatchTargets::BatchTargets(FileAccess &files, const std::vector<std::string> &items) : files_(files)
{
    for (size_t i = 0; i < items.size(); i++) {
        // A plain file gives the same facts both times and is listed twice; an item that cannot be
        // described is left out.
        for (bool follow_links : {true, false}) {
            FileFacts facts;
            if (files_.FactsAt(items[i], follow_links, facts))
                items_.push_back({facts, static_cast<int>(i)});
        }
    }
}

bool BatchTargets::MayReplace(const std::string &target, int item)
{
    FileFacts facts;
    if (!files_.FactsAt(target, false, facts))
        return true;
    std::lock_guard<std::mutex> hold(lock_);
    // With item 2, only items 3 and up are protected here; -1 protects them all.
    for (const Entry &listed : items_)
        if (listed.item > item && listed.file.SameFile(facts))
            return false;
    return !WroteLocked(facts);
}

bool BatchTargets::Wrote(const std::string &target)
{
    FileFacts facts;
    if (!files_.FactsAt(target, false, facts))
        return false;
    std::lock_guard<std::mutex> hold(lock_);
    return WroteLocked(facts);
}

bool BatchTargets::WroteLocked(const FileFacts &facts) const
{
    for (const Entry &written : written_)
        if (written.file.SameFile(facts))
            return true;
    return false;
}

void BatchTargets::NoteWritten(const std::string &target, int item)
{
    FileFacts facts;
    if (!files_.FactsAt(target, false, facts))
        return;
    std::lock_guard<std::mutex> hold(lock_);
    written_.push_back({facts, item});
}
