// How many cores this process may run on, and the share of them the codec
// of this process is to take with its own threads.
#pragma once

// The cores this process may run on; at least 1.
int UsableCores();

// Sets LZSS_THREADS for the codec of this process, where the codec reads it.
void SetCodecThreads(int threads);
