// Standard output for the log lines and the listings. A reader that goes
// away (a closed pipe, as in "tessel-cli encode * | head -n 1") must not
// end the batch half-way: SIGPIPE is ignored, the first line that cannot be
// written stops all later output there, the files are still all done, and
// the loss is told once on standard error at the end.
#pragma once

#include <string>

// Makes a closed pipe only fail the writes, for the whole run (on Linux
// SIGPIPE is ignored; Windows has no such signal). On Linux a standard
// descriptor that was not open at the start is opened on /dev/null for
// reading only: no file of the batch can take its number and receive log
// lines, and writing there fails as into a closed output. On Windows the
// standard streams are set to pass bytes as they are, line feeds included,
// as on Linux (posix/OutputCloses.cpp, win32/OutputCloses.cpp).
void KeepGoingWhenOutputCloses();

// The errno of a write to a standard stream that just failed, as the
// reason that Linux gives: under Wine, a pipe whose reader is gone fails
// as "not connected", which the C library takes for EINVAL, and on Windows
// as ERROR_NO_DATA; both are EPIPE here.
int ReasonOfFailedWrite();

// Writes the line to standard output at once, unless an earlier line
// could not be written.
void PrintLine(const std::string &line);

// The system's reason for a failed call about path, as the system's own
// tools give it: "tessel-cli: X: No such file or directory".
std::string ReasonLine(const std::string &path, int error);

// Tells on standard error how many lines were lost, when any were.
void ReportLostOutput();
