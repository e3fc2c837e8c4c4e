// The decode job on any packed file with one file call made to fail: the
// first two input bytes choose the kind of call and which of them fails,
// the rest is the packed file. Whatever fails, the files written are the
// first records of a plain reading of the format, each whole; the job
// reports a failure when it stops short of that reading's end or the
// reading itself fails, and at most one more for each record of a name
// written before; and nothing is left open or temporary.
#include "FuzzCheck.h"
#include "LinkedCodec.h"
#include "MemoryFiles.h"
#include "OneItemFrontEnd.h"
#include "PackingJobs.h"
#include "ReferenceUnpack.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const TCodecEntries codec = LinkedCodec();
    auto call = static_cast<FileCall>(data[0] % static_cast<uint8_t>(FileCall::kCount));
    int nth = 1 + data[1] % 16;
    MemoryFiles files(kPacked, data + 2, size - 2);
    files.FailCall(call, nth);
    OneItemFrontEnd window(kPacked);
    int failures = CountedDecodeBatch(window, codec, files);

    ReferenceOutcome expected = ReferenceUnpack(data + 2, size - 2);
    const auto &written = files.Written();
    Check(written.size() <= expected.written.size());
    for (size_t i = 0; i < written.size(); i++) {
        Check(written[i].first == kFolder + expected.written[i].name);
        Check(written[i].second == expected.written[i].contents);
    }
    bool stopped_short = written.size() < expected.written.size() || expected.failed;
    // Records refused for a name written before count too, as far as the
    // walk got before the failed call.
    int most = (stopped_short ? 1 : 0) + expected.refused;
    Check(failures <= most && (failures == 0) == (most == 0));
    Check(files.AllClosed() && files.NoTemporaryLeft());
    return 0;
}
