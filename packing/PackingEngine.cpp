// The engine itself: made for one front end, codec and file layer, it counts
// the listed files that fail and holds the working buffers of one file or
// record at a time.
#include "PackingEngine.h"

#include "PackLog.h"

#include <cerrno>
#include <utility>

PackingEngine::PackingEngine(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                             BatchOptions options)
    : front_end_(front_end), keep_responsive_([this] { front_end_.KeepResponsive(); }), codec_(codec), files_(files),
      options_(std::move(options)), MergeFile(files, keep_responsive_), merge_folder_(files),
      chosen_(options_.only_records)
{
}

void PackingEngine::Fail(const std::string &line, const std::string &path, int error)
{
    front_end_.AddFailure(line, path, error);
    failures_++;
}

void PackingEngine::FailAndSkip(const std::string &line, const std::string &path, int error)
{
    Fail(line, path, error);
    front_end_.AddFailure(PackLog::kSkipping);
}

// A file call about path has just failed: its failure lines go with the
// reason the call left in errno (building the line leaves errno alone).
void PackingEngine::FailFile(const std::string &line, const std::string &path)
{
    const int error = errno;
    FailAndSkip(line, path, error);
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
