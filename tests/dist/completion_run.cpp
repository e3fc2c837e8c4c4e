/*
 * Runs bash once for each command line to learn what the completion of tessel-cli offers for it.
 * Complete cuts the line into words, hands them to a small bash script as arguments together with
 * the line and the two completion scripts, and turns what the script prints into a sorted list.
 * Callers ask CompletionUnavailable first, because Complete starts the tools without looking for
 * them.
 */
#include "completion_run.h"

#include "installed_tree.h"
#include "run_process.h"

#include <algorithm>
#include <cstdlib>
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
    // The line must not be empty, as back() needs a character. "tessel-cli -j " gives
    // "tessel-cli", "-j" and an empty word, while "tessel-cli decode d:" ends with the word ":".
    if (!word.empty() || line.back() == ' ')
        words.push_back(word);
    return words;
}

std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    // With nothing offered, printf still prints one empty line; dropping it makes that an empty
    // list.
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

std::string CompletionUnavailable()
{
    if (!TESSEL_HAVE_CLI)
        return "no tessel-cli in this build, so no completion is installed";
    if (ToolPath(TESSEL_BASH).empty() || ToolPath(TESSEL_BASH_COMPLETION_SCRIPT).empty())
        return "bash or bash-completion is not installed (scripts/deps.sh installs bash-completion)";
    return "";
}

fs::path InstalledCompletion() { return InstalledPrefix() / kBashCompletionDir / "tessel-cli"; }

std::string PathWithInstalledCli()
{
    const char *path = std::getenv("PATH");
    // An unset PATH adds no ':', since an empty entry in PATH means the current folder.
    return (InstalledPrefix() / kBinDir).string() + (path ? std::string(":") + path : std::string());
}

Completion Complete(const std::string &line, const fs::path &folder, const std::string &search_path)
{
    // The "bash" after the script becomes $0, so the two scripts are $1 and $2 and the line is $3.
    // The words follow as arguments, not script text, so bash does not expand a "$(...)" in them
    // here.
    std::vector<std::string> command = {TESSEL_BASH, "--norc", "--noprofile", "-c", kCompleteScript, "bash",
                                        TESSEL_BASH_COMPLETION_SCRIPT, InstalledCompletion().string(), line};
    for (const std::string &word : CompletionWords(line))
        command.push_back(word);
    RunOptions options;
    options.working_folder = folder;
    options.set_environment = {{"PATH", search_path.empty() ? PathWithInstalledCli() : search_path}};
    const RunResult result = RunProcess(command, options);
    return {result.exit_status, SortedLines(result.output), Describe(command, result)};
}
