// An output's owner, group and permission bits as TargetPermissions.h
// gives them, set on a POSIX file.
#pragma once

class OutputSources;

// Gives the file open as fd the permissions for target_name in the folder
// open as folder_fd, and flushes it to disk when it replaces anything there
// (so that a power cut cannot leave an empty file in the old one's place).
bool GiveTargetPermissions(int fd, int folder_fd, const char *target_name, const OutputSources &sources);
