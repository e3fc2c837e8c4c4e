// The installed bash completion of tessel-cli, loaded as an interactive bash
// loads it: bash-completion's own script first, then tessel-cli's from the
// folder bash-completion names. Each case is a command line typed up to the
// cursor, completed in a folder of sample files as bash would complete it.
#include "installed_tree.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sets the variables bash gives a completion function, calls the function
// that `complete` registered for tessel-cli, and prints what it offers.
const char kCompleteScript[] = R"bash(
source "$1" && source "$2" || exit 3
COMP_LINE=$3
COMP_POINT=${#COMP_LINE}
shift 3
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
read -ra registration <<< "$(complete -p tessel-cli)"
for ((i = 0; i < ${#registration[@]}; i++)); do
    [[ ${registration[i]} == -F ]] && function=${registration[i + 1]}
done
[[ $function ]] || exit 4
"$function" tessel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)bash";

// The words bash makes of a command line: split at blanks and at ':', which
// stands alone, as COMP_WORDBREAKS says; a blank at the end starts an empty
// word.
std::vector<std::string> CompletionWords(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ' || c == ':') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (c == ':')
                words.emplace_back(1, ':');
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty() || line.back() == ' ')
        words.push_back(word);
    return words;
}

std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TESSEL_HAVE_CLI)
            GTEST_SKIP() << "no tessel-cli in this build, so no completion is installed";
        ASSERT_FALSE(InstalledPrefix().empty()) << "the build could not be installed";
        ASSERT_TRUE(fs::exists(completion_)) << completion_;
        if (ToolPath(TESSEL_BASH).empty() || ToolPath(TESSEL_BASH_COMPLETION_SCRIPT).empty())
            GTEST_SKIP() << "bash or bash-completion is not installed (scripts/deps.sh installs bash-completion)";
        for (const char *name : {"a.LZS", "b.lmf", "c.txt", "d:e.LZS", "f g.lzs", "-q.LZS", "sub/h.LZS", "sub/i.txt"}) {
            fs::create_directories((folder_.Path() / name).parent_path());
            WriteBytes(folder_.Path() / name, "LZSS");
        }
    }

    // What completing LINE offers, sorted.
    std::vector<std::string> Complete(const std::string &line)
    {
        std::vector<std::string> command = {TESSEL_BASH, "--norc", "--noprofile", "-c", kCompleteScript, "bash",
                                            TESSEL_BASH_COMPLETION_SCRIPT, completion_.string(), line};
        for (const std::string &word : CompletionWords(line))
            command.push_back(word);
        RunOptions options;
        options.working_folder = folder_.Path();
        const RunResult result = RunProcess(command, options);
        EXPECT_EQ(result.exit_status, 0) << Describe(command, result);
        return SortedLines(result.output);
    }

    fs::path completion_ = InstalledPrefix() / kBashCompletionDir / "tessel-cli";
    TempFolder folder_;
};

struct CompletionCase {
    std::string line;
    std::vector<std::string> offered;  // sorted
};

const std::vector<std::string> kPackedHere = {"-q.LZS", "a.LZS", "b.lmf", "d:e.LZS", "f g.lzs", "sub"};
const std::vector<std::string> kEverythingHere = {"-q.LZS", "a.LZS", "b.lmf", "c.txt", "d:e.LZS", "f g.lzs", "sub"};

}  // namespace

TEST_F(BashCompletion, OffersCommandsOptionsAndFilesAsTyped)
{
    const CompletionCase cases[] = {
        {"tessel-cli ", {"decode", "encode", "list", "test"}},
        {"tessel-cli -q d", {"decode"}},
        {"tessel-cli -j 2 e", {"encode"}},
        {"tessel-cli -C sub d", {"decode"}},
        {"tessel-cli -", {"--", "--help", "--no-clobber", "--version", "-C", "-j", "-n", "-q", "-r"}},
        {"tessel-cli -q -", {"--", "--no-clobber", "-C", "-j", "-n", "-q", "-r"}},
        {"tessel-cli encode -", {"--", "--merge", "--no-clobber", "-j", "-n", "-q", "-r"}},
        {"tessel-cli decode -", {"--", "--no-clobber", "-C", "-j", "-n", "-q"}},
        {"tessel-cli list -", {"--", "--long", "-q"}},
        {"tessel-cli list --l", {"--long"}},
        {"tessel-cli test -", {"--", "-q"}},
        // Packed files and folders for the commands that read packed files,
        // every file for encode.
        {"tessel-cli decode ", kPackedHere},
        {"tessel-cli -q list ", kPackedHere},
        {"tessel-cli test a.LZS ", kPackedHere},
        {"tessel-cli -C sub decode ", kPackedHere},
        {"tessel-cli encode ", kEverythingHere},
        {"tessel-cli encode -n -r ", kEverythingHere},
        {"tessel-cli decode sub/", {"sub/h.LZS"}},
        {"tessel-cli encode sub/", {"sub/h.LZS", "sub/i.txt"}},
        // Readline replaces only what follows the last ':' of a word.
        {"tessel-cli decode d:", {"e.LZS"}},
        // After "--" a word that begins with '-' is a file.
        {"tessel-cli decode -- -", {"-q.LZS"}},
        {"tessel-cli -- decode -", {"-q.LZS"}},
        // Option values: a folder for -C, a merged file for --merge.
        {"tessel-cli decode -C ", {"sub"}},
        {"tessel-cli -C ", {"sub"}},
        {"tessel-cli encode --merge ", {"b.lmf", "sub"}},
        {"tessel-cli encode --merge b.lmf ", kEverythingHere},
        {"tessel-cli unknown ", {}},
    };
    for (const CompletionCase &c : cases)
        EXPECT_EQ(Complete(c.line), c.offered) << "completing \"" << c.line << "\"";
}

TEST_F(BashCompletion, OffersJobCountsUpToTheCores)
{
    const std::vector<std::string> offered = Complete("tessel-cli -j ");
    ASSERT_FALSE(offered.empty());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "1"), offered.end());
    for (const std::string &count : offered)
        EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << count;
}
