// Lines for standard output and standard error. Names read from packed
// files or given on the command line may hold control bytes, which a
// terminal would take as commands (moving the cursor, rewriting earlier
// lines, setting the title); on a terminal every C0 and C1 control is
// shown as '?', tabs excepted. Into a pipe or a file every byte goes as it
// is.
#pragma once

#include <cstdio>
#include <string>

// The text as it is, or as the terminal may show it when stream is one.
void WriteText(std::FILE *stream, const std::string &text);

// The line and its line feed, written to stream.
void WriteLine(std::FILE *stream, const std::string &line);
