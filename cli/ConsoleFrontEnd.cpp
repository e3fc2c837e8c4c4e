#include "ConsoleFrontEnd.h"

#include "LZSSDLL.h"
#include "PackLog.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <cstdio>
#include <unistd.h>

namespace {

ConsoleFrontEnd *progress_window = nullptr;

void ProgressCallback()
{
    if (progress_window != nullptr)
        progress_window->SetGauge1Progress(CodecEntries.GetProgressCount());
}

bool StartsWith(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

// A line that says a file or record was not done: the jobs' "Error" lines
// and the skip line. The note on an empty record, worded as an error, is
// none: the record is written all the same.
bool IsFailureLine(const std::string &line)
{
    std::string empty_record_note = PackLog::SizeZeroAt(0);
    empty_record_note.resize(empty_record_note.find("0x"));
    return line == PackLog::kSkipping || (StartsWith(line, "Error") && !StartsWith(line, empty_record_note));
}

}  // namespace

ConsoleFrontEnd::ConsoleFrontEnd(std::vector<std::string> files, bool quiet)
    : files_(std::move(files)), quiet_(quiet), show_progress_(!quiet && isatty(STDERR_FILENO))
{
}

void ConsoleFrontEnd::FollowCodecProgress()
{
    progress_window = this;
    CodecEntries.RegisterProgressEvent(ProgressCallback);
}

void ConsoleFrontEnd::SetMergeTarget(const std::string &path)
{
    merge_checked_ = true;
    merge_path_ = path;
}

void ConsoleFrontEnd::ClearSelection()
{
    ClearProgressLine();
    current_ = -1;
}

void ConsoleFrontEnd::SetGauge1Progress(int value)
{
    // The batch resets the gauge to 0 after each file: nothing to show then.
    if (!show_progress_ || current_ < 0 || value <= 0)
        return;
    int percent = gauge_max_ > 0 ? static_cast<int>(100LL * value / gauge_max_) : 100;
    percent = percent > 100 ? 100 : percent < 0 ? 0 : percent;
    if (percent == shown_percent_)
        return;
    shown_percent_ = percent;
    std::fprintf(stderr, "\r%3d%% ", percent);
    WriteText(stderr, files_[static_cast<size_t>(current_)]);
    std::fflush(stderr);
}

void ConsoleFrontEnd::ShowFilesDone(size_t done, size_t total)
{
    if (!show_progress_)
        return;
    std::fprintf(stderr, "\r%zu/%zu files", done, total);
    std::fflush(stderr);
    shown_percent_ = 0;  // a line to clear before the next log line
}

void ConsoleFrontEnd::ClearProgressLine()
{
    if (shown_percent_ < 0)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_percent_ = -1;
}

void ConsoleFrontEnd::AddLog(const std::string &text)
{
    if (quiet_) {
        if (IsFailureLine(text))
            WriteLine(stderr, text);
        return;
    }
    ClearProgressLine();
    PrintLine(text);
}
