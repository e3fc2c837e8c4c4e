/*
 * Shows a batch's log, failures and progress on a terminal. The codec's callback feeds the
 * progress line through one process-wide pointer, and shown_percent_ records whether such a line
 * stands on standard error, with -1 for none. Log and failure lines clear it before they print, so
 * that their text does not run on after a progress line.
 */
#include "ConsoleFrontEnd.h"

#include "LZSSDLL.h"
#include "StandardOutput.h"
#include "Terminal.h"
#include "TerminalText.h"

#include <algorithm>
#include <cstdio>

namespace {

ConsoleFrontEnd *progress_window = nullptr;

void ProgressCallback()
{
    if (progress_window != nullptr)
        progress_window->SetGauge1Progress(CodecEntries.GetProgressCount());
}

}  // namespace

ConsoleFrontEnd::ConsoleFrontEnd(std::vector<std::string> files, bool quiet)
    : files_(std::move(files)), quiet_(quiet), show_progress_(!quiet && IsTerminal(stderr))
{
}

void ConsoleFrontEnd::FollowCodecProgress()
{
    // Set before the callback is registered, so that the first call already finds its window. The
    // pointer stays set, so this object must live as long as the codec may call back.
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
    // Multiplied in 64 bits, since 100 times an int can overflow: 50,000,000 of 200,000,000 gives
    // 25. A maximum of 0 counts as 100 percent.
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
    if (quiet_)
        return;
    ClearProgressLine();
    PrintLine(text);
}

void ConsoleFrontEnd::AddFailure(const std::string &text, const std::string &path, int error)
{
    ClearProgressLine();
    WriteLine(stderr, text);
    // An error of 0 means that there is no system reason to add.
    if (error == 0)
        return;
    bool listed = std::find(files_.begin(), files_.end(), path) != files_.end();
    WriteLine(stderr, ReasonLine(outputs_to_stdout_ && !listed ? "standard output" : path, error));
}
