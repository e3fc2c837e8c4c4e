// Lines for standard output and standard error. Names read from packed
// files may hold control bytes, which a terminal would take as commands
// (moving the cursor, rewriting earlier lines, setting the title); on a
// terminal they are shown as '?', tabs excepted. Into a pipe or a file every
// byte goes as it is.
#pragma once

#include <cstdio>
#include <string>

// The line and its line feed, written to stream.
void WriteLine(std::FILE *stream, const std::string &line);
