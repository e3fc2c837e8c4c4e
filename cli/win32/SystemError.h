// The reason of a failed Win32 call as the errno value that the program's
// messages are made of (std::strerror): the engine's, and for a pipe whose
// reader is gone EPIPE, which the engine's files never meet.
#pragma once

void SetErrnoFromLastError();

// The error of a write into a pipe whose reader is gone: ERROR_NO_DATA on
// Windows, ERROR_PIPE_NOT_CONNECTED under Wine, ERROR_BROKEN_PIPE for a
// named pipe.
bool IsPipeGone(unsigned long error);
