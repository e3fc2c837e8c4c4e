// A way for tests to stop a process at each step of writing its outputs,
// so that they can interrupt it at a point they choose instead of at a
// moment they would have to guess. With TESSEL_TEST_HOLD_STEPS=FD in the
// environment, FD being one end of a stream socket the process inherited,
// the process sends one byte on it after each step that changes an
// output's temporary file, and waits there for one byte back before it
// goes on. The byte names the step:
//   'c' the temporary file is made      'w' bytes are written to it
//   'm' it is mapped for writing        'u' its map is written back
//   't' it is cut back                  'p' it is ready to take the
//   'k' it is closed                        target's place
//   'r' it has taken the target's place 'x' it is removed
// Once the other end is closed, the process goes on without holding.
// Without the variable, the file access is handed back as it is. Only the
// build of tessel-cli that the tests run has it (FilesOfThisProcess.h).
#pragma once

#include "FileAccess.h"

FileAccess &HoldingAtOutputSteps(FileAccess &files);
