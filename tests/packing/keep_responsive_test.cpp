// The long file work of a batch (a large read, a large write, the flush
// before the rename, of a file written or mapped) keeps the window responsive: the window is asked to
// keep responsive on the batch's own thread while that work is still
// going on. Each case holds one operation of the file layer until the
// window has been asked while it waits; held or failing, the batch gives
// its usual lines and the file that stood at the target stays as it was.
#include "FakeFrontEnd.h"
#include "FaultyFiles.h"
#include "PackingJobs.h"
#include "log_texts.h"
#include "packing_test_support.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

// Holds the nth call of one operation until it is released; the others go
// on at once. A call held longer than any batch could take gives up, so
// that a batch that never releases it fails instead of hanging.
class HeldCall {
public:
    HeldCall(FileOp op, int nth) : op_(op), nth_(nth) {}

    // On the file layer's thread, at the start of each call.
    void Enter(FileOp op)
    {
        std::unique_lock<std::mutex> hold(lock_);
        if (op != op_ || ++calls_ != nth_)
            return;
        waiting_ = true;
        changed_.wait_for(hold, std::chrono::seconds(60), [this] { return released_; });
    }

    // Releases the held calls if one is waiting; true once released.
    bool ReleaseIfWaiting()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (waiting_ && !released_) {
            released_ = true;
            changed_.notify_all();
        }
        return released_;
    }

private:
    const FileOp op_;
    const int nth_;
    int calls_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool released_ = false;
};

enum class Job { Encode, Decode };

struct HeldCase {
    const char *what;
    Job job;
    FileOp held;
    int nth;
    std::set<FaultyFiles::Fault> faults;
    bool written;
};

class KeepResponsive : public PackingTest {
protected:
    // Runs the case's job on a large input that is stored, not compressed,
    // so that its bytes are read and written whole.
    void RunHeld(const HeldCase &c)
    {
        SCOPED_TRACE(c.what);
        const Bytes noise = NoiseData(9 << 20);
        const std::string input = Path("in.bin"), packed = Path("in.LZS"), restored = Path("out.bin");
        const std::string target = c.job == Job::Encode ? packed : restored;
        if (c.job == Job::Encode)
            WriteBytes(input, noise);
        else
            WriteBytes(packed, MakeRecord({.name = "out.bin", .payload = noise, .compressed = 0}));
        WriteBytes(target, "stood before");
        Lines before = FolderEntries(folder_);

        HeldCall held(c.held, c.nth);
        FaultyFiles files(c.faults);
        files.on_call = [&held](FileOp op) { held.Enter(op); };
        FakeFrontEnd window({c.job == Job::Encode ? input : packed});
        const std::thread::id batch_thread = std::this_thread::get_id();
        bool released = false, on_batch_thread = true;
        window.on_keep_responsive = [&] {
            on_batch_thread = on_batch_thread && std::this_thread::get_id() == batch_thread;
            released = held.ReleaseIfWaiting();
        };
        int failures = c.job == Job::Encode ? CountedEncodeBatch(window, CodecEntries, files)
                                            : CountedDecodeBatch(window, CodecEntries, files);

        EXPECT_TRUE(released) << "the window was not asked while the call was held";
        EXPECT_TRUE(on_batch_thread);
        Lines expected = c.job == Job::Encode ? Lines{Texts::kRatioZero} : Lines{};
        if (c.written)
            expected.push_back(Texts::Written(target));
        else
            expected.insert(expected.end(), {Texts::CannotWrite(target), Texts::kSkipping});
        EXPECT_TRUE(LogHas(window.logs, expected));
        EXPECT_EQ(failures, c.written ? 0 : 1);
        if (c.written) {
            const Bytes contents = c.job == Job::Encode
                                       ? MakeRecord({.name = "in.bin", .payload = noise, .compressed = 0})
                                       : noise;
            EXPECT_TRUE(ReadBytes(target) == contents) << "the target does not hold what was packed";
        } else {
            EXPECT_EQ(ReadBytes(target), "stood before");
            EXPECT_EQ(FolderEntries(folder_), before);
        }
    }
};

TEST_F(KeepResponsive, DuringEachLongFileOperation)
{
    const FaultyFiles::Fault kNoInputMap{FileOp::MapForReading, 1}, kNoOutputMap{FileOp::MapForWriting, 1};
    const HeldCase cases[] = {
        // Not mapped, the 9 MiB are read in three pieces; the last piece is held.
        {"decode: payload read", Job::Decode, FileOp::ReadAt, 3, {kNoInputMap}, true},
        {"decode: contents written", Job::Decode, FileOp::Write, 1, {}, true},
        {"decode: flush before the rename", Job::Decode, FileOp::PrepareReplace, 1, {}, true},
        {"decode: contents write fails", Job::Decode, FileOp::Write, 1, {{FileOp::Write, 1}}, false},
        {"decode: flush fails", Job::Decode, FileOp::PrepareReplace, 1, {{FileOp::PrepareReplace, 1}}, false},
        // Mapped, the input is copied into its mapped packed file.
        {"encode: flush before the rename", Job::Encode, FileOp::PrepareReplace, 1, {}, true},
        {"encode: flush fails", Job::Encode, FileOp::PrepareReplace, 1, {{FileOp::PrepareReplace, 1}}, false},
        // Not mapped, the input is read in pieces and the record written.
        {"encode: input read", Job::Encode, FileOp::ReadAt, 1, {kNoInputMap}, true},
        // The header goes first, in a write of its own.
        {"encode: payload written", Job::Encode, FileOp::Write, 2, {kNoInputMap, kNoOutputMap}, true},
        {"encode: payload write fails", Job::Encode, FileOp::Write, 2,
         {kNoInputMap, kNoOutputMap, {FileOp::Write, 2}}, false},
        {"encode: written, flush", Job::Encode, FileOp::PrepareReplace, 1, {kNoInputMap, kNoOutputMap}, true},
    };
    for (const HeldCase &c : cases)
        RunHeld(c);
}

}  // namespace
