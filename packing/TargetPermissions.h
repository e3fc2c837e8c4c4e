// Who may read and write an output once it takes its target's place, on a
// system of owners, groups and permission bits. Its owner's bits are those
// it would get without a source: a replaced file's own, or 0666 under the
// umask for a new file, so that the owner can always replace it again. Its
// group's and others' bits are those too, less every bit that its sources
// do not grant the output's group and others (OutputSources), so that it is
// never readable by more people than they are. A replaced file keeps its
// owner and group where the process may set them and that owner could read
// every source; else the output is made as a new file of the running
// user's. When the group cannot be kept, its bits are dropped, since they
// would open the file to another group (posix/GiveTargetPermissions.h).
#pragma once

class OutputSources;

// The permission bits of an output whose plain bits (the replaced file's,
// or those of a new file) are plain, and whose group is group, made from
// these sources.
unsigned NarrowedPermissions(unsigned plain, unsigned group, const OutputSources &sources);
