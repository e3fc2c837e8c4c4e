// The 272-byte header in front of every record of a packed file. Numbers are
// little-endian; the structure is written and read with one transfer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

constexpr size_t kHeaderSize = 272;
constexpr size_t kNameFieldSize = 256;
constexpr uint8_t kPackVersion = 2;
constexpr char kPackMagic[4] = {'L', 'Z', 'S', 'S'};

struct TPackHeader {
    char Magic[4];
    uint8_t Version;
    uint8_t Reserved1;
    uint8_t Compressed;
    uint8_t Reserved2;
    uint16_t Reserved3;
    char StoredName[kNameFieldSize];
    uint8_t Reserved4[2];
    int32_t PayloadSize;
};

static_assert(std::endian::native == std::endian::little,
              "the header is transferred as it lies in memory");
static_assert(sizeof(TPackHeader) == kHeaderSize);
static_assert(offsetof(TPackHeader, Magic) == 0);
static_assert(offsetof(TPackHeader, Version) == 4);
static_assert(offsetof(TPackHeader, Reserved1) == 5);
static_assert(offsetof(TPackHeader, Compressed) == 6);
static_assert(offsetof(TPackHeader, Reserved2) == 7);
static_assert(offsetof(TPackHeader, Reserved3) == 8);
static_assert(offsetof(TPackHeader, StoredName) == 10);
static_assert(offsetof(TPackHeader, Reserved4) == 266);
static_assert(offsetof(TPackHeader, PayloadSize) == 268);
