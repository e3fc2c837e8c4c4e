#include "NameRefusals.h"

#include "NameRules.h"
#include "PackLog.h"
#include "StoredNameText.h"
#include "TPackHeader.h"

// An input with the name of a device would be read from the device, and its
// packed name, which keeps the name up to its first dot, would write into
// it; one ending in a dot or a space is another file's name, and could not
// be unpacked under its own.
std::string InputNameRefusal(const std::string &input)
{
    const NameRules &rules = NameRules::ThisSystem();
    std::string stored;
    if (rules.NameHasBackslash(input))
        return PackLog::BackslashInName(input);
    if (std::string refusal = OutputNameRefusal(input); !refusal.empty())
        return refusal;
    if (!StoredFromName(rules.NamePart(input), stored))
        return PackLog::OutsideCodePage(input);
    if (stored.size() > kNameFieldSize)
        return PackLog::NameTooLong(input);
    return std::string();
}

std::string StoredNameOf(const std::string &input)
{
    std::string stored;
    StoredFromName(NameRules::ThisSystem().NamePart(input), stored);
    return stored;
}

std::string OutputNameRefusal(const std::string &path)
{
    switch (NameRules::ThisSystem().TroubleOf(NameRules::ThisSystem().NamePart(path))) {
    case NameTrouble::None:
        break;
    case NameTrouble::Device:
        return PackLog::DeviceName(path);
    case NameTrouble::EndsInDotOrSpace:
        return PackLog::EndsInDotOrSpace(path);
    }
    return std::string();
}
