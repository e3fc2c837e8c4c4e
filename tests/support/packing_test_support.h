// What the engine tests share: a fresh folder per test, the codec loaded
// once, and helpers to make and read files and records.
#pragma once

#include "LZSSDLL.h"
#include "TPackHeader.h"
#include "file_bytes.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::string;

bool Exists(const std::string &path);

// Names in the folder, sorted; temporaries of the engine included.
std::vector<std::string> FolderEntries(const std::string &folder);

// The codec's stream for data, or empty when it does not compress.
Bytes Compress(const Bytes &data);

// One record: a header as the encoder fills it, then the payload.
struct RecordSpec {
    std::string name;
    Bytes payload;
    uint8_t compressed = 1;
    uint8_t version = kPackVersion;
    std::string magic = "LZSS";
    std::optional<int32_t> payload_size = std::nullopt;  // the real size when not set
};
Bytes MakeRecord(const RecordSpec &record);

class PackingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string &name) const { return folder_ + "/" + name; }

    std::string folder_;
};
