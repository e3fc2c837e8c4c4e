/* On Windows the process's environment block is the one its callers set
 * with SetEnvironmentVariable; getenv would read the C runtime's copy,
 * taken at start-up and kept in step only by _putenv. */
#include "platform/environment.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int ReadEnvironment(const char *name, char *value, size_t size)
{
    if (size > MAXDWORD)
        size = MAXDWORD;
    /* The length without the NUL when the value fits, else the size it
     * needs with the NUL; 0 when it is not set or empty. */
    DWORD length = GetEnvironmentVariableA(name, value, (DWORD)size);
    return length != 0 && length < size;
}
