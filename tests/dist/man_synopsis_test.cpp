// tessel-cli's man page against the usage lines the program makes from its
// option table (the first paragraph of --help): each command of the usage,
// with every option it takes and its FILE operand, is in the SYNOPSIS, the
// options that stand alone too, and each has a paragraph under COMMANDS;
// neither section names a command, an option of a command or an operand the
// program does not have. The sections are read as the formatted page shows
// them: fonts, quotes and the grouping of the lines of the synopsis into
// macros do not matter, nor the order of the options or which of them the
// page shows on a line of its own (as "encode --merge PATH").
#include "installed_tree.h"
#include "log_texts.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

using Words = std::vector<std::string>;
using Names = std::set<std::string>;

// The arguments of a macro line: words, or text in double quotes.
Words MacroArguments(const std::string &line)
{
    Words arguments;
    size_t at = line.find(' ');
    while (at != std::string::npos && at < line.size()) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        const bool quoted = line[at] == '"';
        const size_t end = quoted ? line.find('"', at + 1) : line.find(' ', at);
        arguments.push_back(line.substr(at + (quoted ? 1 : 0), end == std::string::npos ? end : end - at - quoted));
        at = end == std::string::npos ? end : end + 1;
    }
    return arguments;
}

// The escapes the page uses, as they are shown: "\-" a dash, "\ " a space,
// "\&" and font changes ("\fB") nothing.
std::string Unescaped(const std::string &text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            shown.push_back(text[i]);
            continue;
        }
        const char escaped = text[++i];
        if (escaped == '-' || escaped == ' ')
            shown.push_back(escaped);
        else if (escaped == 'f')
            i++;
    }
    return shown;
}

// A macro line as the page shows it: the font macros that alternate two
// fonts (.BR, .RB, .IR, ...) join their arguments, .B and .I set theirs
// apart.
std::string MacroText(const std::string &line)
{
    const std::string macro = line.substr(1, line.find(' ') - 1);
    const Words arguments = MacroArguments(line);
    const bool alternating = macro.size() == 2 && macro.find_first_not_of("BIR") == std::string::npos;
    std::string text;
    for (const std::string &argument : arguments)
        text += (alternating || text.empty() ? "" : " ") + argument;
    return Unescaped(text);
}

bool IsFontMacro(const std::string &line)
{
    static const Names kFontMacros = {"B", "I", "BI", "BR", "IB", "IR", "RB", "RI"};
    return kFontMacros.count(line.substr(1, line.find(' ') - 1)) != 0;
}

// The lines of a section, each a source line as shown; "" for a line break
// (.br) or a new paragraph.
Words SectionText(const std::string &page, const std::string &section)
{
    const Words lines = SplitLines(page);
    auto line = std::find(lines.begin(), lines.end(), ".SH " + section);
    Words shown;
    for (line = line == lines.end() ? line : line + 1; line != lines.end() && line->rfind(".SH", 0) != 0; ++line) {
        if (line->empty() || (*line)[0] != '.')
            shown.push_back(Unescaped(*line));
        else if (IsFontMacro(*line))
            shown.push_back(MacroText(*line));
        else
            shown.push_back("");
    }
    return shown;
}

// The synopsis as the formatted page shows it: a line for each usage.
Words SynopsisLines(const std::string &page)
{
    Words synopses = {""};
    for (const std::string &text : SectionText(page, "SYNOPSIS")) {
        if (text.empty()) {
            synopses.push_back("");
            continue;
        }
        synopses.back() += (synopses.back().empty() ? "" : " ") + text;
    }
    synopses.erase(std::remove(synopses.begin(), synopses.end(), ""), synopses.end());
    return synopses;
}

// The tags of the COMMANDS section's paragraphs ("encode FILE...").
Words CommandTags(const std::string &page)
{
    Words tags;
    const Words lines = SplitLines(page);
    auto line = std::find(lines.begin(), lines.end(), ".SH COMMANDS");
    for (; line != lines.end() && line + 1 != lines.end(); ++line) {
        if (line[1].rfind(".SH", 0) == 0)
            break;
        if (*line == ".TP")
            tags.push_back(MacroText(line[1]));
    }
    return tags;
}

// A usage line taken apart: its command word (none for the options that
// stand alone), the options it shows, each with its value's name ("-j N"),
// and its operands ("FILE...").
struct Usage {
    std::string command;
    Names options;
    Names operands;
    std::string problem;  // what could not be read
};

// Words, with an option in brackets kept as one ("[-j N]").
Words UsageWords(const std::string &line)
{
    Words words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        if (word[0] == '[')
            while (word.back() != ']' && stream) {
                std::string more;
                if (stream >> more)
                    word += " " + more;
            }
        words.push_back(word);
    }
    return words;
}

// A value's name: capitals, as "N", "DIR"; an operand ends in "...".
bool IsValueName(const std::string &word)
{
    return !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

Usage ReadUsage(const std::string &line)
{
    Usage usage;
    Words words = UsageWords(line);
    if (words.empty() || words[0] != "tessel-cli") {
        usage.problem = "\"" + line + "\" is no usage of tessel-cli";
        return usage;
    }
    for (size_t i = 1; i < words.size(); i++) {
        const std::string &word = words[i];
        if (word == "|")
            continue;
        if (word.front() == '[' && word.back() == ']')
            usage.options.insert(word.substr(1, word.size() - 2));
        else if (word[0] == '-' && i + 1 < words.size() && IsValueName(words[i + 1]))
            usage.options.insert(word + " " + words[++i]);
        else if (word[0] == '-')
            usage.options.insert(word);
        else if (usage.command.empty() && usage.operands.empty() && std::islower(static_cast<unsigned char>(word[0])))
            usage.command = word;
        else
            usage.operands.insert(word);
    }
    return usage;
}

// The usages, by command word: all it shows on every line of it.
std::map<std::string, Usage> ByCommand(const Words &lines)
{
    std::map<std::string, Usage> usages;
    for (const std::string &line : lines) {
        const Usage usage = ReadUsage(line);
        EXPECT_EQ(usage.problem, "") << "reading the usages";
        Usage &all = usages[usage.command];
        all.command = usage.command;
        all.options.insert(usage.options.begin(), usage.options.end());
        all.operands.insert(usage.operands.begin(), usage.operands.end());
    }
    return usages;
}

std::string Listed(const Names &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
}

// What of these names the others lack.
Names Missing(const Names &names, const Names &others)
{
    Names missing;
    std::set_difference(names.begin(), names.end(), others.begin(), others.end(),
                        std::inserter(missing, missing.end()));
    return missing;
}

std::string CommandName(const std::string &command)
{
    return command.empty() ? "the options that stand alone" : command;
}

class ManSynopsis : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_CLI)
            GTEST_SKIP() << "no tessel-cli in this build";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        page_ = ReadBytes(InstalledPrefix() / kManDir / "tessel-cli.1");
        program_ = ByCommand(ProgramUsageLines());
        ASSERT_GT(program_.size(), 1u);
    }

    // The first paragraph of --help, "usage: " taken off.
    Words ProgramUsageLines()
    {
        const std::vector<std::string> command = {(InstalledPrefix() / kBinDir / "tessel-cli").string(), "--help"};
        const RunResult result = RunProcess(command);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        Words usages;
        for (const std::string &line : SplitLines(result.output)) {
            if (line.empty())
                break;
            usages.push_back(line.rfind("usage: ", 0) == 0 ? line.substr(7) : line);
        }
        return usages;
    }

    std::string page_;
    std::map<std::string, Usage> program_;
};

}  // namespace

TEST_F(ManSynopsis, ShowsEveryUsageOfTheProgramAndNoOther)
{
    const Words lines = SynopsisLines(page_);
    ASSERT_FALSE(lines.empty()) << "the man page has no SYNOPSIS";
    const std::map<std::string, Usage> shown = ByCommand(lines);
    for (const auto &[command, usage] : program_) {
        const auto found = shown.find(command);
        if (found == shown.end()) {
            ADD_FAILURE() << "the SYNOPSIS does not show " << CommandName(command);
            continue;
        }
        EXPECT_EQ(Missing(usage.options, found->second.options), Names{})
            << "the SYNOPSIS lacks these options of " << CommandName(command);
        EXPECT_EQ(Missing(found->second.options, usage.options), Names{})
            << "the SYNOPSIS gives " << CommandName(command) << " options it does not take";
        EXPECT_EQ(found->second.operands, usage.operands) << "the operands of " << CommandName(command);
    }
    for (const auto &[command, usage] : shown)
        EXPECT_TRUE(program_.count(command)) << "the SYNOPSIS shows " << command << ", which tessel-cli does not have";
}

TEST_F(ManSynopsis, CommandsSectionExplainsEveryCommandAndNoOther)
{
    const Words tags = CommandTags(page_);
    ASSERT_FALSE(tags.empty()) << "the man page has no COMMANDS";
    Names explained;
    for (const std::string &tag : tags) {
        const Usage usage = ReadUsage("tessel-cli " + tag);
        const auto known = program_.find(usage.command);
        if (usage.command.empty() || known == program_.end()) {
            ADD_FAILURE() << "COMMANDS explains \"" << tag << "\", which is no command of tessel-cli";
            continue;
        }
        explained.insert(usage.command);
        EXPECT_EQ(Missing(usage.options, known->second.options), Names{})
            << "\"" << tag << "\" names options that " << usage.command << " does not take";
        EXPECT_EQ(usage.operands, known->second.operands) << "the operands of \"" << tag << "\"";
    }
    Names commands;
    for (const auto &[command, usage] : program_)
        if (!command.empty())
            commands.insert(command);
    EXPECT_EQ(Missing(commands, explained), Names{}) << "COMMANDS has no paragraph for these; it has " << Listed(explained);
}
