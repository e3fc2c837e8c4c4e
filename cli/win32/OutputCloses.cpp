#include "StandardOutput.h"

#include "win32/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The console shows the progress line's "erase to the end" sequence as it
// does on a terminal, where it can; an older console shows it as text.
void LetConsoleTakeSequences(DWORD which)
{
    HANDLE console = GetStdHandle(which);
    DWORD mode = 0;
    if (console != nullptr && console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode))
        SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// A stream that has no handle (a program started without one) has no
// number either, and is left as it is.
void PassBytesAsTheyAre(std::FILE *stream)
{
    if (_fileno(stream) >= 0)
        _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace

// A write into a closed pipe fails with an error of its own (ERROR_NO_DATA,
// under Wine ERROR_PIPE_NOT_CONNECTED): there is no signal to ignore. The standard
// streams pass their bytes as they are, so that lines end in a line feed
// as on Linux and the listings and names are the same bytes; a console
// gets its text through WriteConsoleW (win32/Terminal.cpp).
void KeepGoingWhenOutputCloses()
{
    PassBytesAsTheyAre(stdin);
    PassBytesAsTheyAre(stdout);
    PassBytesAsTheyAre(stderr);
    LetConsoleTakeSequences(STD_ERROR_HANDLE);
}

int ReasonOfFailedWrite()
{
    return IsPipeGone(GetLastError()) ? EPIPE : errno;
}
