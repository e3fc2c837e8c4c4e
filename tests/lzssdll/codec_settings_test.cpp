// How the codec reads its tuning from the environment (lzssdll/common/settings.h):
// one strict parser for every LZSS_* variable, digits and commas only. A
// value the parser refuses leaves the variable as if it were not set.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include "common/settings.h"
}

namespace {

struct NumberCase {
    const char *text;
    bool accepted;
    uint32_t value;
};

TEST(CodecSettings, OneNumberIsDigitsAndNothingElse)
{
    const NumberCase cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"007", true, 7},
        {"256", true, 256},
        {"4294967295", true, UINT32_MAX},
        // Too large for 32 bits: the largest, as strtoul keeps its largest.
        {"4294967296", true, UINT32_MAX},
        {"18446744073709551615", true, UINT32_MAX},
        {"99999999999999999999999999", true, UINT32_MAX},
        {"", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"\t1", false, 0},
        {"1x", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"1,2", false, 0},
        {",", false, 0},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        uint32_t value = 12345;
        EXPECT_EQ(ParseSettingNumber(c.text, &value), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(value, c.value);
        }
    }
    uint32_t value;
    EXPECT_EQ(ParseSettingNumber(nullptr, &value), 0);
}

struct ListCase {
    const char *text;
    std::vector<uint32_t> values; // empty: refused
};

TEST(CodecSettings, AListIsFourOrFiveNumbersBetweenSingleCommas)
{
    const ListCase cases[] = {
        {"35,700,4200,64", {35, 700, 4200, 64}},
        {"35,300,0,16,600", {35, 300, 0, 16, 600}},
        {"0,0,0,0", {0, 0, 0, 0}},
        {"35,99999999999,0,1", {35, UINT32_MAX, 0, 1}},
        {"", {}},
        {"35,700,4200", {}},
        {"35,700,4200,64,1,2", {}},
        {"35,700,4200,64,", {}},
        {",35,700,4200,64", {}},
        {"35,,4200,64", {}},
        {"-1,700,4200,64", {}},
        {"35,700,4200,-1", {}},
        {"35,700,4200,+64", {}},
        {" 35,700,4200,64", {}},
        {"35, 700,4200,64", {}},
        {"35 ,700,4200,64", {}},
        {"35,700,4200,64 ", {}},
        {"35,700,4200,64x", {}},
        {"35;700;4200;64", {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        uint32_t values[SPLIT_SETTING_FIELDS];
        int count = ParseSettingList(c.text, values, 4, SPLIT_SETTING_FIELDS);
        ASSERT_EQ(count, static_cast<int>(c.values.size()));
        EXPECT_EQ(std::vector<uint32_t>(values, values + count), c.values);
    }
}

class CodecSettingsEnvironment : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("LZSS_THREADS");
        unsetenv("LZSS_SPLIT");
    }
};

// Both variables go through the same parser: "-1" was once taken by the
// split's reading as the largest number.
TEST_F(CodecSettingsEnvironment, EveryVariableRefusesASign)
{
    EXPECT_EQ(ThreadsSetting(), 0u);
    setenv("LZSS_THREADS", "3", 1);
    EXPECT_EQ(ThreadsSetting(), 3u);
    setenv("LZSS_THREADS", "-1", 1);
    EXPECT_EQ(ThreadsSetting(), 0u);

    uint32_t fields[SPLIT_SETTING_FIELDS];
    EXPECT_EQ(SplitSetting(fields), 0);
    setenv("LZSS_SPLIT", "35,700,4200,64", 1);
    EXPECT_EQ(SplitSetting(fields), 4);
    setenv("LZSS_SPLIT", "-1,700,4200,64", 1);
    EXPECT_EQ(SplitSetting(fields), 0);
    setenv("LZSS_SPLIT", "35,700,4200,64,-1", 1);
    EXPECT_EQ(SplitSetting(fields), 0);
}

} // namespace
