// A page of a file's map that cannot be had, because the file was cut short
// under the map, the disk has no room for the page after all, or the disk
// cannot be read, raises SIGBUS (EXCEPTION_IN_PAGE_ERROR on Windows) where
// it is touched. Within a guarded map the handler puts zeros in the lost
// page's place and notes the loss, so that the code filling the map runs on
// and the loss shows when the guard ends. Anywhere else the process ends as
// it would have without the guard.
//
// Only a thread that lets SIGBUS through may touch a guarded map: for one
// that blocks it, the kernel ends the process.
#pragma once

#include <cstddef>

// Guards the size bytes at start; -1 when every guard is taken. On Windows
// start must be the start of a view of a file (MapViewOfFile).
int GuardMap(void *start, size_t size);

// Ends the guard; true when no page of its map was lost. On Windows a map
// that lost a page is no view any more but plain memory: VirtualFree gives
// it back, not UnmapViewOfFile.
bool EndGuard(int guard);
