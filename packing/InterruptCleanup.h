// Temporary files must not outlive an interrupted run. Every temporary file
// being written is noted by the file layer (posix/TemporaryNotes.h,
// win32/TemporaryNotes.h); when the run is interrupted (SIGINT, SIGTERM or
// SIGHUP; on Windows Ctrl-C, Ctrl-Break or the console closing) the handler
// removes each of them and ends the process with the usual status of that
// interruption. The file a temporary was to replace is never touched. A
// SIGKILL (a process ended from outside on Windows) cannot be caught: what
// it leaves is a ".tessel-<16 hex digits>.tmp" file beside the target.
#pragma once

// Installs the handler. A signal that the process was started with ignored
// stays ignored.
void InstallInterruptCleanup();

// Drops a note once its temporary is renamed or removed.
void ForgetTemporary(int note);
