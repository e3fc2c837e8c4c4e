/*
 * Collects the library's count at each progress notification. RecordCount takes no argument, so it
 * reaches the reader and the list through file-level pointers, set before it is registered; the
 * list is freed only after it is unregistered.
 */
#include "progress_recorder.h"

namespace {

int32_t (*current_get_count)(void) = nullptr;
std::vector<int32_t> *current_counts = nullptr;

void RecordCount()
{
    current_counts->push_back(current_get_count());
}

}  // namespace

ProgressRecorder::ProgressRecorder(void (*register_event)(ProgressEventProc),
                                   int32_t (*get_count)(void))
    : register_event_(register_event)
{
    current_get_count = get_count;
    current_counts = new std::vector<int32_t>;
    register_event_(RecordCount);
}

ProgressRecorder::~ProgressRecorder()
{
    register_event_(nullptr);
    delete current_counts;
    current_counts = nullptr;
}

std::vector<int32_t> ProgressRecorder::Take()
{
    std::vector<int32_t> counts;
    // The swap leaves the shared list empty for the next Take.
    counts.swap(*current_counts);
    return counts;
}
