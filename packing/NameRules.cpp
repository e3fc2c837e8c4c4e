#include "NameRules.h"

#include <cstring>

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(const std::string &text)
{
    std::string lower = text;
    for (char &c : lower)
        c = LowerAscii(c);
    return lower;
}

// The names Windows keeps for devices in every folder. The superscript
// digits (in UTF-8) are ports as well as the plain ones.
bool IsDeviceName(const std::string &lower)
{
    static const char *const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char *device : kDevices)
        if (lower == device)
            return true;
    if (lower.size() < 4 || (lower.compare(0, 3, "com") != 0 && lower.compare(0, 3, "lpt") != 0))
        return false;
    const std::string number = lower.substr(3);
    static const char *const kSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    for (const char *digit : kSuperscripts)
        if (number == digit)
            return true;
    return number.size() == 1 && number[0] >= '1' && number[0] <= '9';
}

}  // namespace

const NameRules &NameRules::Linux()
{
    static const NameRules rules("/", "/\\", false, '/');
    return rules;
}

const NameRules &NameRules::Windows()
{
    static const NameRules rules("\\/:", "\\/:", true, '\\');
    return rules;
}

const NameRules &NameRules::ThisSystem()
{
#ifdef _WIN32
    return Windows();
#else
    return Linux();
#endif
}

size_t NameRules::NameStart(const std::string &path) const
{
    size_t cut = path.find_last_of(separators_);
    return cut == std::string::npos ? 0 : cut + 1;
}

std::string NameRules::NamePart(const std::string &path) const
{
    return path.substr(NameStart(path));
}

std::string NameRules::FolderPart(const std::string &path) const
{
    return path.substr(0, NameStart(path));
}

std::string NameRules::PackedName(const std::string &path) const
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < NameStart(path))
        return path + ".LZS";
    return path.substr(0, dot) + ".LZS";
}

std::string NameRules::SafeStoredName(const std::string &stored) const
{
    size_t cut = stored.find_last_of(stored_separators_);
    std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    if (name == "." || name == "..")
        return std::string();
    return name;
}

bool NameRules::NameHasBackslash(const std::string &path) const
{
    return NamePart(path).find('\\') != std::string::npos;
}

// A folder is joined with the separator it uses already, so that one
// written with "/" on Windows ("C:/out") is joined with "/" too.
std::string NameRules::PathInFolder(const std::string &folder, const std::string &name) const
{
    if (!folder.empty() && std::strchr(separators_, folder.back()) != nullptr)
        return folder + name;
    const size_t last = folder.find_last_of("\\/");
    const bool own = last != std::string::npos && std::strchr(separators_, folder[last]) != nullptr;
    const char joint = own ? folder[last] : joint_;
    return folder + joint + name;
}

// A device's name stands before the first dot, spaces behind it not
// counted: "nul.txt", "NUL .tar.gz" and "Com1" all open a device.
NameTrouble NameRules::TroubleOf(const std::string &name) const
{
    if (!windows_names_ || name.empty())
        return NameTrouble::None;
    if (name.back() == '.' || name.back() == ' ')
        return NameTrouble::EndsInDotOrSpace;
    std::string base = name.substr(0, name.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    return IsDeviceName(LowerAscii(base)) ? NameTrouble::Device : NameTrouble::None;
}

std::string NameRules::SameFileKey(const std::string &name) const
{
    return windows_names_ ? LowerAscii(name) : name;
}
