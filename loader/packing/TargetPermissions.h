// Who may read and write an output once it takes its target's place. A
// file that replaces another keeps that file's permission bits, and its
// owner and group where the process may set them; when the group cannot be
// kept, its bits are dropped, since they would open the file to another
// group. A new file gets 0666 under the umask, narrowed to the read and
// write bits of the files it is made from, so that it is never readable by
// more people than they are.
#pragma once

// Gives the file open as fd the permissions for target_name in the folder
// open as folder_fd, and flushes it to disk when it replaces anything there
// (so that a power cut cannot leave an empty file in the old one's place).
bool GiveTargetPermissions(int fd, int folder_fd, const char *target_name, unsigned source_permissions);
