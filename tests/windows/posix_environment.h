// setenv and unsetenv for the tests that set the library's environment
// variables, over the C runtime's _putenv, which changes the process's
// environment as well, where the library reads them. Given to those tests
// with -include.
#pragma once

#include <cstdlib>
#include <string>

inline int setenv(const char *name, const char *value, int)
{
    return _putenv((std::string(name) + "=" + value).c_str());
}

// "NAME=" removes NAME from the environment.
inline int unsetenv(const char *name) { return _putenv((std::string(name) + "=").c_str()); }
