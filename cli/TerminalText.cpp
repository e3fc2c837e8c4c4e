#include "TerminalText.h"

#include <unistd.h>

namespace {

// A tab only moves to the next column stop; every other control byte can
// change what the terminal shows or does.
bool IsControl(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

}  // namespace

void WriteText(std::FILE *stream, const std::string &text)
{
    if (isatty(fileno(stream))) {
        std::string shown = text;
        for (char &c : shown)
            if (IsControl(static_cast<unsigned char>(c)))
                c = '?';
        std::fwrite(shown.data(), 1, shown.size(), stream);
    } else {
        std::fwrite(text.data(), 1, text.size(), stream);
    }
}

void WriteLine(std::FILE *stream, const std::string &line)
{
    WriteText(stream, line);
    std::fputc('\n', stream);
}
