#include "ReferenceUnpack.h"

#include "plain_lzss.h"

#include <cstring>
#include <set>
#include <string_view>

namespace {

constexpr size_t kHeader = 272;
constexpr size_t kNameAt = 10, kNameBytes = 256;
constexpr size_t kSizeAt = 268;

uint32_t Le32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The stored name's last component; empty when it is unusable.
std::string UsableName(const uint8_t *field)
{
    // A name may fill all 256 bytes with no NUL, so the field's length bounds the scan.
    size_t length = 0;
    while (length < kNameBytes && field[length] != 0)
        length++;
    std::string_view name(reinterpret_cast<const char *>(field), length);
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    if (name == "." || name == "..")
        return std::string();
    return std::string(name);
}

// Decodes a compressed payload; false when it is not an intact stream of
// exactly the size it declares.
bool Expand(const uint8_t *payload, uint32_t size, std::string &contents)
{
    static PlainLzss coder;
    if (size < 4)
        return false;
    uint32_t declared = Le32(payload);
    // Each 17 bytes after the size can give at most 144 bytes (eight
    // matches of 18): a larger declaration cannot be honest.
    uint64_t most = (static_cast<uint64_t>(size - 4) + 16) / 17 * 144;
    // The 16 rounds a partial group up: a payload of 21 bytes allows 144, one of 22 allows 288.
    // Testing this first also bounds the allocation below.
    if (declared == 0 || declared > most)
        return false;
    contents.assign(declared, '\0');
    uint32_t produced = 0;
    coder.Decode(reinterpret_cast<uint8_t *>(contents.data()), &produced, payload, size);
    return produced == declared;
}

}  // namespace

ReferenceOutcome ReferenceUnpack(const uint8_t *packed, size_t size)
{
    ReferenceOutcome outcome;
    size_t offset = 0;
    std::set<std::string> names;
    for (;;) {
        const uint8_t *header = packed + offset;
        if (size - offset < kHeader || std::memcmp(header, "LZSS", 4) != 0 || header[4] != 2) {
            outcome.failed = true;
            return outcome;
        }
        ReferenceRecord record{UsableName(header + kNameAt), {}};
        int32_t payload_size = static_cast<int32_t>(Le32(header + kSizeAt));
        size_t payload_at = offset + kHeader;
        if (record.name.empty() || payload_size < 0 ||
            static_cast<size_t>(payload_size) > size - payload_at) {
            outcome.failed = true;
            return outcome;
        }
        const uint8_t *payload = packed + payload_at;
        uint32_t length = static_cast<uint32_t>(payload_size);
        // A second record of a name is refused before it is decoded.
        if (!names.insert(record.name).second)
            outcome.refused++;
        else if (header[6] == 0)
            outcome.written.push_back({record.name, std::string(reinterpret_cast<const char *>(payload), length)});
        else if (Expand(payload, length, record.contents))
            outcome.written.push_back(std::move(record));
        else {
            outcome.failed = true;
            return outcome;
        }
        offset = payload_at + length;
        if (offset + 4 >= size)
            return outcome;
    }
}
