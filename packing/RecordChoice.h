// Which records of the packed files a run takes: every one, or only those
// whose stored name is one of the chosen names, either as it is stored or
// as the name it unpacks under (its last component). Notes which of the
// names it has found, so that a name found in no record can be told.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class RecordChoice {
public:
    explicit RecordChoice(std::vector<std::string> names = {}) : names_(std::move(names)), found_(names_.size()) {}

    bool ChoosesAll() const { return names_.empty(); }

    // Whether the record is taken; notes its name as found when it is.
    bool Takes(const std::string &stored_name, const std::string &unpacked_name)
    {
        bool taken = ChoosesAll();
        for (size_t i = 0; i < names_.size(); i++)
            if (names_[i] == stored_name || names_[i] == unpacked_name) {
                found_[i] = true;
                taken = true;
            }
        return taken;
    }

    // The chosen names that no record had, in the order given, each once.
    std::vector<std::string> NamesNotFound() const
    {
        std::vector<std::string> missing;
        for (size_t i = 0; i < names_.size(); i++)
            if (!found_[i] && std::find(missing.begin(), missing.end(), names_[i]) == missing.end())
                missing.push_back(names_[i]);
        return missing;
    }

private:
    std::vector<std::string> names_;
    std::vector<bool> found_;
};
