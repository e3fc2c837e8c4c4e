// Records the progress count seen at each notification of a library.
#pragma once

#include "LZSS.h"

#include <cstdint>
#include <vector>

class ProgressRecorder {
public:
    // Registers with the library whose count reader is given; one recorder
    // at a time.
    ProgressRecorder(void (*register_event)(ProgressEventProc), int32_t (*get_count)(void));
    ~ProgressRecorder();

    std::vector<int32_t> Take();  // the counts since the last Take, in order

private:
    void (*register_event_)(ProgressEventProc);
};
