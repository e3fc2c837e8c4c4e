/*
 * Masks an output's group and others bits by what its sources grant.
 */
#include "TargetPermissions.h"

#include "OutputSources.h"

namespace {

constexpr unsigned kOwnerBits = 0700;

}  // namespace

unsigned NarrowedPermissions(unsigned plain, unsigned group, const OutputSources &sources)
{
    // The shift binds before &, so a group grant of 4 becomes 040.
    return (plain & kOwnerBits) | (plain & sources.GrantedToGroup(group) << 3) | (plain & sources.GrantedToOthers());
}
