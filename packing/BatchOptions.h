// Choices a caller can make about where a batch writes. The defaults are the
// window program's behaviour: each packed file unpacks into its own folder,
// and an existing file of a target's name is replaced.
#pragma once

#include <string>
#include <vector>

struct BatchOptions {
    // The folder that receives every unpacked file instead of the packed
    // file's own folder; empty for the packed file's folder. Stored names
    // are reduced to their last component there as anywhere else.
    std::string output_folder;

    // Leave every file that already stands under a target's name alone (a
    // folder or a symbolic link, dangling or not, included): the input or
    // record is reported as kept and skipped, and counts as failed.
    bool keep_existing = false;

    // Decode only the records stored under one of these names (as stored,
    // or as the name they unpack under); empty for every record. A name no
    // record of the batch had is reported as a failure at the batch's end.
    std::vector<std::string> only_records = {};
};
