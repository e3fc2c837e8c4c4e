// Who may read the files an output is made from: each one's owner, group
// and permission bits. An output grants no one more than every one of its
// sources does: its group's bits no more than each source grants that same
// group (a source of another group grants it no more than its others'
// bits), its others' bits no more than each source's others' bits; and a
// user who could not read every source does not become its owner.
#pragma once

#include "FileAccess.h"

#include <vector>

class OutputSources {
public:
    void Add(const FileFacts &source);

    // The read, write and run bits (as 0 to 7) that every source grants
    // the members of group, and those that every source grants others.
    unsigned GrantedToGroup(unsigned group) const;
    unsigned GrantedToOthers() const;

    // Whether the user, a member of these groups, may read every source by
    // its permission bits; root may read anything.
    bool ReadableBy(unsigned user, const std::vector<unsigned> &groups) const;

private:
    std::vector<FileFacts> sources_;  // one for each owner, group and bits
};
