// The installed bash completion of tessel-cli, loaded as an interactive bash
// loads it: bash-completion's own script first, then tessel-cli's from the
// folder bash-completion names, and its function called on a command line
// typed up to the cursor, as bash would call it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Why the completion cannot be run in this build (no tessel-cli, no bash or
// no bash-completion); empty when it can.
std::string CompletionUnavailable();

// The installed completion script.
std::filesystem::path InstalledCompletion();

struct Completion {
    int exit_status = -1;
    std::vector<std::string> offered;  // sorted
    std::string described;             // the bash run, for a failure message
};

// What completing line offers in folder. search_path is the PATH the
// completion sees; by default the installed tessel-cli's folder comes first.
Completion Complete(const std::string &line, const std::filesystem::path &folder,
                    const std::string &search_path = "");

// The default search_path: the installed tessel-cli's folder, then the
// test's own PATH.
std::string PathWithInstalledCli();
