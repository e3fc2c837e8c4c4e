// The engine itself: made for one front end, codec and file layer, it counts
// the listed files that fail and holds the working buffers of one file or
// record at a time.
#include "PackingEngine.h"

#include "PackLog.h"

#include <utility>

PackingEngine::PackingEngine(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                             BatchOptions options)
    : front_end_(front_end), keep_responsive_([this] { front_end_.KeepResponsive(); }), codec_(codec), files_(files),
      options_(std::move(options)), MergeFile(files, keep_responsive_), merge_folder_(files)
{
}

void PackingEngine::Fail(const std::string &line)
{
    front_end_.AddLog(line);
    failures_++;
}

void PackingEngine::FailAndSkip(const std::string &line)
{
    Fail(line);
    front_end_.AddLog(PackLog::kSkipping);
}

void PackingEngine::ReleaseBuffers()
{
    InBuf.Release();
    OutBuf.Release();
}

void PackingEngine::FailForWantOfMemory(const std::string &item)
{
    ReleaseBuffers();
    FailAndSkip(PackLog::NoMemory(item));
    if (MergeFile.IsOpen() && !MergeFile.Truncate(merge_whole_size_))
        GiveUpMergeFile();
}
