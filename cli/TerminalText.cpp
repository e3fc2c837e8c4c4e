#include "TerminalText.h"

#include "Terminal.h"

namespace {

// A tab only moves to the next column stop; every other C0 control byte
// can change what the terminal shows or does.
bool IsC0Control(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[at], or 0 when the
// byte there begins none (a stray continuation byte, an overlong or cut
// sequence, a surrogate, or past U+10FFFF).
size_t SequenceLength(const std::string &text, size_t at)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char lead = byte(0);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; i++)
        if (!IsContinuation(byte(i)))
            return 0;
    unsigned char second = length > 1 ? byte(1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The C1 controls U+0080 to U+009F, as UTF-8.
bool IsC1Character(const std::string &text, size_t at, size_t length)
{
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// Every control shown as '?': C0 bytes, C1 characters, and the bytes 0x80
// to 0x9F outside a valid UTF-8 sequence, which a terminal reading 8-bit
// text takes as C1 controls (0x9B opens a command like ESC [).
std::string Shown(const std::string &text)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        size_t length = SequenceLength(text, at);
        if (length == 0) {
            shown += byte >= 0x80 && byte <= 0x9F ? '?' : text[at];
            at++;
        } else if (IsC1Character(text, at, length) || (length == 1 && IsC0Control(byte))) {
            shown += '?';
            at += length;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}

}  // namespace

void WriteText(std::FILE *stream, const std::string &text)
{
    if (IsTerminal(stream)) {
        WriteToTerminal(stream, Shown(text));
    } else {
        std::fwrite(text.data(), 1, text.size(), stream);
    }
}

void WriteLine(std::FILE *stream, const std::string &line)
{
    WriteText(stream, line);
    std::fputc('\n', stream);
}
