// mkdtemp for the tests that make their folders with it, over the C
// runtime's _mkdir: the X's at the pattern's end become random letters
// until a folder of that name could be made. Given to those tests with
// -include.
#pragma once

#include <cerrno>
#include <cstring>
#include <direct.h>
#include <random>

inline char *mkdtemp(char *pattern)
{
    static std::mt19937 random{std::random_device{}()};
    const size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; attempt++) {
        for (size_t at = length - 6; at < length; at++)
            pattern[at] = "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        if (_mkdir(pattern) == 0)
            return pattern;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
