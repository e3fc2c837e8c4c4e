// The notes of the temporary files that an interruption removes
// (InterruptCleanup.h), by their full system paths.
#pragma once

#include <string>

// Notes the temporary file at this full path. Returns the note to give to
// ForgetTemporary, or -1 when no note is free (the file is then not cleaned
// up after an interruption).
int NoteTemporary(const std::wstring &path);
