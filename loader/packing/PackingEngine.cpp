// The engine itself: made for one window, codec and file layer, it counts
// the listed files that fail and holds the working buffers of one file or
// record at a time.
#include "PackingEngine.h"

#include "PackLog.h"

#include <utility>

PackingEngine::PackingEngine(PackWindow &window, const TCodecEntries &codec, FileAccess &files,
                             BatchOptions options)
    : window_(window), keep_responsive_([this] { window_.KeepResponsive(); }), codec_(codec), files_(files),
      options_(std::move(options)), MergeFile(files, keep_responsive_), merge_folder_(files)
{
}

void PackingEngine::Fail(const std::string &line)
{
    window_.AddLog(line);
    failures_++;
}

void PackingEngine::FailAndSkip(const std::string &line)
{
    Fail(line);
    window_.AddLog(PackLog::kSkipping);
}

void PackingEngine::ReleaseBuffers()
{
    InBuf.Release();
    OutBuf.Release();
}
