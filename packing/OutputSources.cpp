#include "OutputSources.h"

#include <algorithm>

namespace {

unsigned OwnerBits(const FileFacts &file) { return (file.permissions >> 6) & 7; }
unsigned GroupBits(const FileFacts &file) { return (file.permissions >> 3) & 7; }
unsigned OthersBits(const FileFacts &file) { return file.permissions & 7; }

constexpr unsigned kRead = 4;

}  // namespace

void OutputSources::Add(const FileFacts &source)
{
    for (const FileFacts &known : sources_)
        if (known.owner == source.owner && known.group == source.group &&
            (known.permissions & 0777) == (source.permissions & 0777))
            return;
    sources_.push_back(source);
}

unsigned OutputSources::GrantedToGroup(unsigned group) const
{
    unsigned granted = 7;
    for (const FileFacts &source : sources_)
        granted &= source.group == group ? GroupBits(source) : OthersBits(source);
    return granted;
}

unsigned OutputSources::GrantedToOthers() const
{
    unsigned granted = 7;
    for (const FileFacts &source : sources_)
        granted &= OthersBits(source);
    return granted;
}

// The bits that apply to a user are the owner's for the owner, else the
// group's for a member of the group, else the others'.
bool OutputSources::ReadableBy(unsigned user, const std::vector<unsigned> &groups) const
{
    if (user == 0)
        return true;
    return std::all_of(sources_.begin(), sources_.end(), [&](const FileFacts &source) {
        unsigned bits = source.owner == user ? OwnerBits(source)
                        : std::find(groups.begin(), groups.end(), source.group) != groups.end()
                            ? GroupBits(source)
                            : OthersBits(source);
        return (bits & kRead) != 0;
    });
}
