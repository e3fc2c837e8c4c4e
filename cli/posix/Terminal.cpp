/*
 * Asks isatty about a stream's descriptor, and writes text by its length.
 */
#include "Terminal.h"

#include <unistd.h>

bool IsTerminal(std::FILE *stream)
{
    return isatty(fileno(stream)) != 0;
}

void WriteToTerminal(std::FILE *stream, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}
