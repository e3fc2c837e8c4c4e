// The stored-name rules on any 256-byte name field: what ReadNameField
// gives, the last component the decode job keeps of it, the path it builds
// from that, and the one file a record with that field is written to.
// Beyond the field, the input also serves as a path for the writer's names.
#include "FuzzCheck.h"
#include "LinkedCodec.h"
#include "MemoryFiles.h"
#include "OneItemFrontEnd.h"
#include "PackNames.h"
#include "PackingJobs.h"
#include "TPackHeader.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The text after the last "/" or "\" (":" is part of a name), or nothing
// for "." and "..".
std::string ExpectedName(const std::string &stored)
{
    size_t cut = stored.find_last_of("\\/");
    std::string tail = cut == std::string::npos ? stored : stored.substr(cut + 1);
    return tail == "." || tail == ".." ? std::string() : tail;
}

void CheckReadAndKept(const char (&field)[256])
{
    std::string stored = ReadNameField(field);
    const void *nul = std::memchr(field, 0, sizeof field);
    Check(stored.size() == (nul ? static_cast<const char *>(nul) - field : sizeof field));
    Check(std::memcmp(stored.data(), field, stored.size()) == 0);

    std::string kept = SafeStoredName(stored);
    Check(kept == ExpectedName(stored));
    Check(kept.find_first_of("\\/") == std::string::npos && kept != "." && kept != "..");
    // Whatever stood after the last separator is kept whole, colons included.
    Check(kept.empty() || stored.ends_with(kept));
    if (kept.empty())
        return;
    std::string output = OutputPath(kPacked, kept);
    Check(output == kFolder + kept && FolderPart(output) == kFolder && NamePart(output) == kept);
}

// A record carrying the field, unpacked through the job: refused as blank,
// or written to the one path the rules give.
void CheckUnpackedRecord(const char (&field)[256])
{
    static const TCodecEntries codec = LinkedCodec();
    TPackHeader header{};
    std::memcpy(header.Magic, kPackMagic, sizeof header.Magic);
    header.Version = kPackVersion;
    header.Reserved1 = 1;
    header.Compressed = 0;
    std::memcpy(header.StoredName, field, sizeof field);
    header.PayloadSize = 3;
    std::string packed(reinterpret_cast<const char *>(&header), sizeof header);
    packed += "abc";

    MemoryFiles files(kPacked, reinterpret_cast<const uint8_t *>(packed.data()), packed.size());
    OneItemFrontEnd window(kPacked);
    int failures = CountedDecodeBatch(window, codec, files);
    std::string kept = SafeStoredName(ReadNameField(field));
    if (kept.empty()) {
        Check(failures == 1 && files.Written().empty());
        Check(window.log.size() == 1 && window.log[0] == "Error : Output file name blanked !");
    } else {
        Check(failures == 0 && files.Written().size() == 1);
        Check(files.Written()[0].first == kFolder + kept && files.Written()[0].second == "abc");
    }
    Check(files.AllClosed() && files.NoTemporaryLeft());
}

// The writer's side: the name part of a path, stored and read back, and the
// packed name, which stays in the input's folder.
void CheckWriterNames(const std::string &path)
{
    std::string name = NamePart(path);
    Check(name.find('/') == std::string::npos);
    // A name with a "\" is refused: unpacked, it would be cut there.
    Check(NameHasBackslash(path) == (name.find('\\') != std::string::npos));
    if (name.size() <= kNameFieldSize) {
        char field[256];
        FillNameField(field, name);
        Check(ReadNameField(field) == name.substr(0, name.find('\0')));
    }
    std::string packed = PackedName(path);
    Check(packed.ends_with(".LZS") && FolderPart(packed) == FolderPart(path));
    // Only the name's own extension is dropped: what is left of it is a
    // prefix of the name, and the rest, when there is any, starts with ".".
    std::string stem = NamePart(packed).substr(0, NamePart(packed).size() - 4);
    Check(name.starts_with(stem) && (stem.size() == name.size() || name[stem.size()] == '.'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char field[256] = {};
    std::memcpy(field, data, size < sizeof field ? size : sizeof field);
    CheckReadAndKept(field);
    CheckUnpackedRecord(field);
    CheckWriterNames(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
