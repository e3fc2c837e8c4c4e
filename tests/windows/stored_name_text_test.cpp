// Stored names in the ANSI code page of Windows: what converts exactly, what
// is refused, and what a stored name reads back as. The cases are written
// for code page 1252, Wine's in an English or a plain C locale, and skip
// under any other.
#include "StoredNameText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

class StoredNameText : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordProperty("ansi_code_page", static_cast<int>(GetACP()));
        if (GetACP() != 1252)
            GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", the cases are for 1252";
    }
};

}  // namespace

TEST_F(StoredNameText, NamesOfTheCodePageRoundTrip)
{
    const std::pair<const char *, const char *> cases[] = {
        {"report.txt", "report.txt"},
        {"caf\xC3\xA9.txt", "caf\xE9.txt"},
        {"\xC3\x9C" "bersicht \xE2\x82\xAC.doc", "\xDC" "bersicht \x80.doc"},  // the euro sign is 0x80 in 1252
        {"", ""},
    };
    for (const auto &[name, stored] : cases) {
        std::string bytes, back;
        ASSERT_TRUE(StoredFromName(name, bytes)) << name;
        EXPECT_EQ(bytes, stored) << name;
        ASSERT_TRUE(NameFromStored(bytes, back)) << name;
        EXPECT_EQ(back, name);
    }
}

// A look-alike ("a" for "ā") or a "?" would store another file's name.
TEST_F(StoredNameText, NamesOutsideTheCodePageAreRefused)
{
    const char *const names[] = {
        "\xCE\xA9.txt",              // Greek omega
        "\xC4\x81" "bc.txt",         // a with macron, which best fit makes "a"
        "\xE6\x97\xA5\xE6\x9C\xAC",  // two Japanese characters
        "\xF0\x9F\x98\x80.txt",      // beyond 16 bits
        "bad\xFF.txt",               // no UTF-8 at all
    };
    for (const char *name : names) {
        std::string stored;
        EXPECT_FALSE(StoredFromName(name, stored)) << name;
    }
}

TEST_F(StoredNameText, StoredBytesReadAsTheCodePagesCharacters)
{
    std::string name;
    ASSERT_TRUE(NameFromStored("\xE9t\xE9.txt", name));
    EXPECT_EQ(name, "\xC3\xA9t\xC3\xA9.txt");
}
