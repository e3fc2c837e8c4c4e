#include "TestCommand.h"

#include "CommandLine.h"
#include "ExitStatus.h"
#include "LZSSDLL.h"
#include "PackLog.h"
#include "PackedFileWalk.h"
#include "StreamBounds.h"
#include "TerminalText.h"

#include <cstdio>

namespace {

// Whether a compressed record decodes to the size its stream declares.
bool DecodesWhole(const std::string &path, const ByteBuffer &payload, uint32_t payload_size,
                  const TCodecEntries &codec)
{
    if (!StreamIsPlausible(payload.Data(), payload_size))
        return false;
    ByteBuffer contents;
    uint32_t declared = DeclaredSize(payload.Data());
    if (!contents.Allocate(static_cast<size_t>(declared) + 1)) {
        WriteLine(stderr, PackLog::NoMemory(path));
        return false;
    }
    uint32_t decoded = 0;
    codec.Decode(contents.Data(), &decoded, payload.Data(), payload_size);
    return decoded != 0 && decoded == declared;
}

// What a record and a packed file that pass are: the format carries no
// checksum, so a changed byte of a payload that still decodes to its
// declared size cannot be seen.
const char kWellFormed[] = "well-formed";
const char kWhatWasChecked[] = "every record walks and decodes to its declared size";

}  // namespace

int TestPackedFiles(const std::vector<std::string> &paths, const TCodecEntries &codec, bool quiet,
                    const std::vector<std::string> &only)
{
    RecordChoice choice(only);
    auto visit = [&codec, quiet](const std::string &path, const TPackHeader &header, const RecordWalk &,
                                 const ByteBuffer &payload) {
        uint32_t payload_size = static_cast<uint32_t>(header.PayloadSize);
        bool good = header.Compressed == 0 || DecodesWhole(path, payload, payload_size, codec);
        PrintRecordLine(StoredName(header) + ": " + (good ? kWellFormed : "failed"), good, quiet);
        return good;
    };
    int failures = 0;
    for (const std::string &path : paths) {
        if (CountFailedFiles({path}, ChosenOnly(choice, visit)) != 0)
            failures++;
        else if (choice.ChoosesAll())  // with chosen records, their lines say it
            PrintRecordLine(path + ": " + kWellFormed + ": " + kWhatWasChecked, true, quiet);
    }
    return failures + ReportNamesNotFound(choice);
}

int RunTest(const Command &command)
{
    return TestPackedFiles(command.files, CodecEntries, command.quiet, command.only) ? kSomeFailed : kAllDone;
}
