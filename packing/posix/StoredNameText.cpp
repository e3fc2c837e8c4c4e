// Linux stores a name's bytes as the file system gave them.
#include "StoredNameText.h"

bool StoredFromName(const std::string &name, std::string &stored)
{
    stored = name;
    return true;
}

bool NameFromStored(const std::string &stored, std::string &name)
{
    name = stored;
    return true;
}
