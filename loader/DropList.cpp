#include "DropList.h"

bool TDropList::DropPaths(const std::vector<std::string> &paths)
{
    if (!enable_drop_)
        return false;
    TakeDrop(paths);
    return true;
}

void TDropList::TakeDrop(std::vector<std::string> paths)
{
    files_ = std::move(paths);
    file_count_ = int(files_.size());
    AnnounceDrop();
}
