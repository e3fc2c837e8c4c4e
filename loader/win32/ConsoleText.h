// Text for the standard output or error of a program of the GUI
// subsystem, which Windows starts without a console: written to the
// handle when it is a file or a pipe (a redirection), else to the console
// of the program that started this one, if it has one.
#pragma once

#include <string>
#include <windows.h>

// stream: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE; text in UTF-8. False when
// the text could not be written.
bool WriteStandardText(DWORD stream, const std::string &text);
