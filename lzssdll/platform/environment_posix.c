#include "platform/environment.h"

#include <stdlib.h>
#include <string.h>

int ReadEnvironment(const char *name, char *value, size_t size)
{
    const char *text = getenv(name);
    if (text == NULL || text[0] == '\0' || strlen(text) >= size)
        return 0;
    strcpy(value, text);
    return 1;
}
