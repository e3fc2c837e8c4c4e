/* Reading one environment variable as the process holds it. Implemented by
 * environment_posix.c and environment_win32.c. Internal to the library. */
#ifndef LZSS_ENVIRONMENT_H
#define LZSS_ENVIRONMENT_H

#include <stddef.h>

/* Copies the value of the variable `name` into value, NUL-terminated, and
 * returns 1; returns 0 when it is not set, is empty, or does not fit in
 * `size` bytes. */
int ReadEnvironment(const char *name, char *value, size_t size);

#endif
