// A page of a file's map that cannot be had, because the file was cut short
// under the map or the disk has no room for the page after all, raises
// SIGBUS where it is touched. Within a guarded map the handler puts a page
// of zeros in the lost page's place and notes the loss, so that the code
// filling the map runs on and the loss shows when the guard ends. A SIGBUS
// anywhere else ends the process as it would have without the guard.
//
// Only a thread that lets SIGBUS through may touch a guarded map: for one
// that blocks it, the kernel ends the process.
#pragma once

#include <cstddef>

// Guards the size bytes at start; -1 when every guard is taken.
int GuardMap(void *start, size_t size);

// Ends the guard; true when no page of its map was lost.
bool EndGuard(int guard);
