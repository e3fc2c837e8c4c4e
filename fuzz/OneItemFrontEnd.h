// The front end of a fuzz run: a file list of one packed file, and
// the log lines kept for the checks that follow the job.
#pragma once

#include "FixedListFrontEnd.h"

class OneItemFrontEnd final : public FixedListFrontEnd {
public:
    explicit OneItemFrontEnd(std::string item) : FixedListFrontEnd({std::move(item)}) {}
};
