// Windows does not delete a file while a view of it is mapped. Before an
// interrupted run removes its temporaries, it lets go of the views of the
// guarded maps (MapGuard.h); a job's thread that touches one of them then
// waits where it is until the process has ended.
#pragma once

void LetGoOfViewsToEnd();
