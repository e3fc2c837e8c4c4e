// tessel-cli's option table against what tells people and bash about it:
// every option the program has (as --completion-helper prints them from the
// table) is explained in --help and in the man page, and is offered by the
// bash completion after each command that takes it; and none of them lists
// an option the table lacks. An option added to the table without its help
// text, its man page entry or its place in the completion fails here.
#include "completion_run.h"
#include "installed_tree.h"
#include "log_texts.h"
#include "option_table.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

Words Split(const std::string &text)
{
    std::istringstream stream(text);
    Words words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

bool Holds(const Words &words, const std::string &word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::string Joined(const Words &words)
{
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// An entry that names options: the spellings it gives them, and the words
// that follow (a value's name, then what is said of it).
struct Entry {
    Words spellings;
    Words rest;
};

// The option lines of --help: "  -n, --no-clobber  keep existing files",
// "      --long        also print ...". Lines that go on with what is said of
// an option stand further in.
std::vector<Entry> HelpEntries(const std::string &help)
{
    std::vector<Entry> entries;
    for (const std::string &line : SplitLines(help)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent < 2 || indent > 6 || line[indent] != '-')
            continue;
        Entry entry;
        for (std::string word : Split(line)) {
            if (!word.empty() && word.back() == ',')
                word.pop_back();
            (entry.rest.empty() && word[0] == '-' ? entry.spellings : entry.rest).push_back(word);
        }
        entries.push_back(entry);
    }
    return entries;
}

// The tagged paragraphs of the man page's OPTIONS section: the options a
// tag like `.BR \-n ", " \-\-no\-clobber` or `.BI \-C " DIR"` names, and the
// paragraph's first line of text.
std::vector<Entry> ManEntries(const std::string &page)
{
    const Words lines = SplitLines(page);
    auto line = std::find(lines.begin(), lines.end(), ".SH OPTIONS");
    std::vector<Entry> entries;
    for (; line != lines.end() && line + 1 != lines.end(); ++line) {
        if (line[1].rfind(".SH", 0) == 0)
            break;
        if (*line != ".TP")
            continue;
        // "\-" is a dash; quotes and commas only group the words.
        std::string tag;
        for (size_t i = 0; i < line[1].size(); i++) {
            const char c = line[1][i];
            if (c == '\\' && i + 1 < line[1].size() && line[1][i + 1] == '-')
                continue;
            if (c != '"' && c != ',')
                tag.push_back(c);
        }
        Entry entry;
        const Words words = Split(tag);
        for (size_t i = 1; i < words.size(); i++)
            (words[i][0] == '-' ? entry.spellings : entry.rest).push_back(words[i]);
        const bool described = line + 2 != lines.end() && !line[2].empty() && line[2].rfind(".TP", 0) != 0 &&
                               line[2].rfind(".SH", 0) != 0;
        if (described)
            entry.rest.push_back(line[2]);
        entries.push_back(entry);
    }
    return entries;
}

// The entry that names exactly the option's spellings; nullptr when none.
const Entry *EntryOf(const std::vector<Entry> &entries, const TableOption &option)
{
    for (const Entry &entry : entries)
        if (std::set<std::string>(entry.spellings.begin(), entry.spellings.end()) ==
            std::set<std::string>(option.spellings.begin(), option.spellings.end()))
            return &entry;
    return nullptr;
}

// Every option is explained: its entry gives its value's name, then text.
void ExpectEveryOptionExplained(const OptionTable &table, const std::vector<Entry> &entries, const char *where)
{
    for (const TableOption &option : table.options) {
        const std::string name = Joined(option.spellings);
        const Entry *entry = EntryOf(entries, option);
        if (entry == nullptr) {
            ADD_FAILURE() << where << " has no entry for " << name;
            continue;
        }
        Words text = entry->rest;
        if (!option.value.empty()) {
            EXPECT_TRUE(!text.empty() && text[0] == option.value) << where << ": " << name << " takes " << option.value;
            if (!text.empty())
                text.erase(text.begin());
        }
        EXPECT_FALSE(text.empty()) << where << " says nothing of " << name;
    }
}

// Every entry names an option of the table ("--", which ends the options,
// is no option of it).
void ExpectNoStrayEntry(const OptionTable &table, const std::vector<Entry> &entries, const char *where)
{
    for (const Entry &entry : entries)
        for (const std::string &spelling : entry.spellings) {
            bool known = spelling == "--";
            for (const TableOption &option : table.options)
                known = known || Holds(option.spellings, spelling);
            EXPECT_TRUE(known) << where << " names " << spelling << ", which tessel-cli does not have";
        }
}

class OptionTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_CLI)
            GTEST_SKIP() << "no tessel-cli in this build";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        table_ = ReadOptionTable(Run({"--completion-helper"}));
        ASSERT_FALSE(table_.commands.empty());
        ASSERT_FALSE(table_.options.empty());
    }

    std::string Run(const Words &arguments)
    {
        Words command = {(InstalledPrefix() / kBinDir / "tessel-cli").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const RunResult result = RunProcess(command);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        return result.output;
    }

    Words Offered(const std::string &line)
    {
        const Completion completion = Complete(line, folder_.Path());
        EXPECT_EQ(completion.exit_status, 0) << completion.described;
        return completion.offered;
    }

    OptionTable table_;
    TempFolder folder_;
};

}  // namespace

TEST_F(OptionTableTest, HelpExplainsEveryOptionAndNoOther)
{
    const std::string help = Run({"--help"});
    ExpectEveryOptionExplained(table_, HelpEntries(help), "--help");
    ExpectNoStrayEntry(table_, HelpEntries(help), "--help");
    EXPECT_EQ(help.find("completion-helper"), std::string::npos) << "the helper is for the completion only";
}

TEST_F(OptionTableTest, ManPageExplainsEveryOptionAndNoOther)
{
    const std::string page = ReadBytes(InstalledPrefix() / kManDir / "tessel-cli.1");
    ExpectEveryOptionExplained(table_, ManEntries(page), "the man page");
    ExpectNoStrayEntry(table_, ManEntries(page), "the man page");
    EXPECT_EQ(page.find("completion\\-helper"), std::string::npos);
}

TEST_F(OptionTableTest, CompletionOffersEachCommandItsOptions)
{
    if (const std::string why = CompletionUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    Words commands = table_.commands;
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(Offered("tessel-cli "), commands);
    const Words first = Offered("tessel-cli -");
    for (const std::string &command : table_.commands) {
        Words expected = {"--"};
        for (const TableOption &option : table_.options)
            if (Holds(option.commands, command))
                expected.insert(expected.end(), option.spellings.begin(), option.spellings.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Offered("tessel-cli " + command + " -"), expected) << command;
    }
    for (const TableOption &option : table_.options) {
        if (option.commands.empty()) {
            for (const std::string &spelling : option.spellings)
                EXPECT_TRUE(Holds(first, spelling)) << spelling << " is offered as the first word";
        }
        // A value is no command: the command still follows it.
        if (!option.value.empty() && !option.commands.empty()) {
            EXPECT_EQ(Offered("tessel-cli " + option.spellings[0] + " x "), commands) << option.spellings[0];
        }
    }
}
