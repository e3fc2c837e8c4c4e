// The notes of the temporary files that an interruption removes
// (InterruptCleanup.h), by their folder's descriptor and their name.
#pragma once

// Notes the temporary file name in the folder open as folder_fd; the name
// must be shorter than 32 bytes. Returns the note to give to
// ForgetTemporary, or -1 when no note is free (the file is then not
// cleaned up after an interruption).
int NoteTemporary(int folder_fd, const char *name);
