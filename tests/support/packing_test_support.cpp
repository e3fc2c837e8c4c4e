/*
 * Gives each engine test a temporary folder of its own and builds streams and records in memory.
 * Compress() calls through CodecEntries, so it needs the codec that SetUpTestSuite() loads.
 */
#include "packing_test_support.h"

#include "PackNames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

bool Exists(const std::string &path)
{
    std::error_code error;
    // The link itself is looked at, so a dangling link exists; a path that cannot be examined
    // counts as missing.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::vector<std::string> FolderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes Compress(const Bytes &data)
{
    std::vector<uint8_t> stream(data.size() + 5);
    uint32_t length = 0;
    CodecEntries.Encode(stream.data(), &length, reinterpret_cast<const uint8_t *>(data.data()),
                        static_cast<uint32_t>(data.size()));
    return Bytes(reinterpret_cast<const char *>(stream.data()), length);
}

Bytes MakeRecord(const RecordSpec &record)
{
    TPackHeader header{};
    // Copies the field's full size, so a test's own magic must not be shorter than that.
    std::memcpy(header.Magic, record.magic.data(), sizeof header.Magic);
    header.Version = record.version;
    header.Reserved1 = 1;
    header.Compressed = record.compressed;
    FillNameField(header.StoredName, record.name);
    // A test can declare a size that differs from the payload, to make a damaged record.
    header.PayloadSize = record.payload_size.value_or(static_cast<int32_t>(record.payload.size()));
    return Bytes(reinterpret_cast<const char *>(&header), sizeof header) + record.payload;
}

void PackingTest::SetUpTestSuite()
{
    if (CodecEntries.Encode == nullptr) {
        ASSERT_TRUE(LoadCodec()) << "LZSS.DLL must lie beside the test program";
    }
}

void PackingTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "tessel-engine-XXXXXX").string();
    // mkdtemp() writes the name it chose over the X's in pattern.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // With "/" between its parts on every system, as the tests join names.
    folder_ = fs::path(pattern).generic_string();
}

void PackingTest::TearDown()
{
    std::error_code ignored;
    // A test may have taken permissions away from the folder; without them its entries could not
    // be removed.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
}
