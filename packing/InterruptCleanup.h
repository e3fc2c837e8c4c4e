// Temporary files must not outlive an interrupted run. Every temporary file
// being written is noted here by its folder's descriptor and its name; on
// SIGINT, SIGTERM or SIGHUP the handler removes each of them and ends the
// process with that signal's usual status. The file a temporary was to
// replace is never touched. A SIGKILL cannot be caught: what it leaves is a
// ".tessel-<16 hex digits>.tmp" file beside the target.
#pragma once

// Installs the handler for SIGINT, SIGTERM and SIGHUP. A signal that the
// process was started with ignored stays ignored.
void InstallInterruptCleanup();

// Notes the temporary file name in the folder open as folder_fd; the name
// must be shorter than 32 bytes. Returns the note to give to
// ForgetTemporary, or -1 when no note is free (the file is then not
// cleaned up after an interruption).
int NoteTemporary(int folder_fd, const char *name);

// Drops the note once the temporary is renamed or removed.
void ForgetTemporary(int note);
