// The reason of a failed Win32 call as the errno value that the program's
// messages are made of (std::strerror), as the C library maps it.
#pragma once

void SetErrnoFromLastError();
