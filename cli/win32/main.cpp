// tessel-cli.exe's entry point: Windows gives the arguments in UTF-16
// (wmain), and the program takes them in UTF-8, which its file access
// turns back into UTF-16 at each call, so that any name Windows can hold
// reaches the jobs unchanged.
#include "Program.h"

#include "win32/SystemPath.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; i++)
        arguments.push_back(Utf8Of(argv[i]));
    std::vector<char *> pointers;
    for (std::string &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return RunProgram(argc, pointers.data());
}
