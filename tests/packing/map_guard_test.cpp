// A file cut short under its map: within a guard the lost pages read as
// zeros, take writes, and are reported; outside every guard the fault ends
// the process as before.
#include "MapGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The file has no name and no folder: a death test's child runs the test
// from its start and ends at the fault, with no chance to remove what it
// made.
class MapGuardTest : public ::testing::Test {
protected:
    // A map of three pages of a new file, of which only the first is left.
    uint8_t *MapAndCut()
    {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        fd_ = memfd_create("mapped", MFD_CLOEXEC);
        if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(3 * page_)) != 0)
            return nullptr;
        void *map = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (map == MAP_FAILED || ftruncate(fd_, static_cast<off_t>(page_)) != 0)
            return nullptr;
        return static_cast<uint8_t *>(map);
    }

    void TearDown() override
    {
        if (fd_ >= 0)
            close(fd_);
    }

    size_t page_ = 0;
    int fd_ = -1;
};

TEST_F(MapGuardTest, LostPagesTakeWritesAndAreReported)
{
    uint8_t *map = MapAndCut();
    ASSERT_NE(map, nullptr);
    int guard = GuardMap(map, 3 * page_);
    ASSERT_GE(guard, 0);
    map[0] = 'a';
    std::memset(map + page_, 'b', 2 * page_);
    EXPECT_EQ(map[2 * page_ + 7], 'b');
    EXPECT_FALSE(EndGuard(guard));
    munmap(map, 3 * page_);
}

TEST_F(MapGuardTest, AMapWithoutLossIsWhole)
{
    uint8_t *map = MapAndCut();
    ASSERT_NE(map, nullptr);
    int guard = GuardMap(map, page_);
    ASSERT_GE(guard, 0);
    std::memset(map, 'a', page_);
    EXPECT_TRUE(EndGuard(guard));
    munmap(map, 3 * page_);
}

TEST_F(MapGuardTest, AFaultOutsideEveryGuardStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    uint8_t *map = MapAndCut();
    ASSERT_NE(map, nullptr);
    // Only the first page is guarded; the guard that ended covered all.
    EndGuard(GuardMap(map, 3 * page_));
    int guard = GuardMap(map, page_);
    EXPECT_DEATH(map[2 * page_] = 'x', "");
    EXPECT_DEATH(raise(SIGBUS), "");
    EndGuard(guard);
    munmap(map, 3 * page_);
}

}  // namespace
