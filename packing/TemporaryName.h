// The names of the temporary files that outputs are written to before they
// replace their targets: ".tessel-" then 16 hex digits, the first 8 the
// id of the process that made it, then ".tmp". A process that outlives
// one of its workers can so tell the worker's leftovers from any other
// process's files in the same folder.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

// The name for a temporary file of process pid; unique marks it apart from
// the process's other ones.
std::string TemporaryName(pid_t pid, uint32_t unique);

// A name for a new temporary file of process pid, marked apart from the
// others at random (safe on any thread).
std::string NewTemporaryName(pid_t pid);

// True when name is that of a temporary file made by process pid.
bool IsTemporaryOf(const std::string &name, pid_t pid);
