/* How many threads Encode may use. Internal to the library. */
#ifndef LZSS_THREAD_COUNT_H
#define LZSS_THREAD_COUNT_H

#include <stdint.h>

/* LZSS_THREADS when it holds a count from 1 up, else the cores this
 * process may run on; never more than MAX_ENCODE_THREADS. */
#define MAX_ENCODE_THREADS 256
uint32_t EncodeThreadCount(void);

#endif
