// A window program has no console, so no console handler tells it that the
// session ends (the user signs out, the system shuts down); its window hears
// it instead, and calls here when that happens while a batch writes.
#pragma once

// Removes every temporary being written, as an interruption does, and ends
// the process with an interruption's status.
[[noreturn]] void RemoveTemporariesAndExit();
