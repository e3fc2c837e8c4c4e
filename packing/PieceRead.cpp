#include "PieceRead.h"

#include "ThreadStart.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <thread>

namespace {

constexpr size_t kPiece = size_t{4} << 20;

// Reads below this size go in one piece.
constexpr size_t kSplitFrom = 2 * kPiece;

// More threads than this gain nothing: the pages come no faster.
constexpr unsigned kMostReaders = 8;

}  // namespace

bool ReadInPieces(FileAccess &files, FileHandle file, uint8_t *buffer, size_t size, int64_t offset,
                  const KeepResponsive &keep_responsive)
{
    if (size < kSplitFrom || !files.ReadsAtOffsets())
        return files.Read(file, buffer, size);
    const size_t pieces = (size + kPiece - 1) / kPiece;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<int> first_error{0};  // the reason of a failed read, on any thread
    auto read_pieces = [&] {
        for (size_t piece; !failed.load(std::memory_order_relaxed) && (piece = next++) < pieces;) {
            size_t at = piece * kPiece;
            if (!files.ReadAt(file, buffer + at, std::min(kPiece, size - at), offset + static_cast<int64_t>(at))) {
                int none = 0;
                first_error.compare_exchange_strong(none, errno);
                failed = true;
            }
        }
    };
    unsigned readers = std::min<size_t>({kMostReaders, std::max(1u, std::thread::hardware_concurrency()), pieces});
    RunResponsively(keep_responsive, [&] {
        // The threads there are, the one starting them included, read
        // every piece; the helpers' places are kept without allocating.
        std::array<std::thread, kMostReaders - 1> helpers;
        size_t started = 0;
        while (started + 1 < readers && TryStartThread(helpers[started], read_pieces))
            started++;
        read_pieces();
        for (size_t i = 0; i < started; i++)
            helpers[i].join();
    });
    if (failed) {
        errno = first_error;
        return false;
    }
    return files.Skip(file, static_cast<int64_t>(size));
}
