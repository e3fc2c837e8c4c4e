/* A file named LZSS.DLL that a user might find planted in a folder they
 * work in. Loading it runs its constructor, which leaves the file
 * "LZSS.DLL-was-loaded" in the working folder for the tests to find. */
#include <stdio.h>

__attribute__((constructor)) static void LeaveMark(void)
{
    FILE *mark = fopen("LZSS.DLL-was-loaded", "w");
    if (mark != NULL)
        fclose(mark);
}
