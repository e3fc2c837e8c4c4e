// Standard output and standard error as a terminal (a Windows console)
// shows them. TerminalText.h decides what is shown there; this is how it
// gets there on each system.
#pragma once

#include <cstdio>
#include <string>

// True when stream goes to a terminal, or on Windows to a console.
bool IsTerminal(std::FILE *stream);

// Writes UTF-8 text to the terminal that stream goes to: its bytes on
// Linux, and on Windows the text converted to UTF-16 for the console,
// which shows it whatever the console's code page.
void WriteToTerminal(std::FILE *stream, const std::string &text);
