// The decode job on any packed file, served from memory: it must write
// exactly the records that a plain reading of the format gives, each under
// its last name component in the packed file's folder (the first of a name;
// a later one is refused), report a failure for each refused record and
// when the walk stops early, and leave nothing open or temporary.
#include "FuzzCheck.h"
#include "LinkedCodec.h"
#include "MemoryFiles.h"
#include "OneItemFrontEnd.h"
#include "PackingJobs.h"
#include "ReferenceUnpack.h"

#include <cstdlib>
#include <string>

namespace {

int CountWritten(const std::vector<std::string> &log)
{
    int written = 0;
    for (const std::string &line : log)
        written += line.starts_with("WRITE_") && line.ends_with(" -> OK.");
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TCodecEntries codec = LinkedCodec();
    MemoryFiles files(kPacked, data, size);
    OneItemFrontEnd window(kPacked);
    int failures = CountedDecodeBatch(window, codec, files);

    ReferenceOutcome expected = ReferenceUnpack(data, size);
    Check(failures == (expected.failed ? 1 : 0) + expected.refused);
    Check(files.Written().size() == expected.written.size());
    for (size_t i = 0; i < expected.written.size(); i++) {
        Check(files.Written()[i].first == kFolder + expected.written[i].name);
        Check(files.Written()[i].second == expected.written[i].contents);
    }
    Check(CountWritten(window.log) == static_cast<int>(expected.written.size()));
    Check(files.AllClosed() && files.NoTemporaryLeft());
    Check(window.ItemCount() == 0 && window.state == "_ DONE _");
    return 0;
}
