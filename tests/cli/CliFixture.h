// tessel-cli run as a process on files in a temporary folder, with its
// output caught, in a closed pipe or on a terminal.
#pragma once

#include "file_bytes.h"
#include "run_process.h"
#include "temp_folder.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class Cli : public ::testing::Test {
protected:
    std::string Path(const std::string &name) const { return folder_ / name; }

    // Runs program with args in the test folder; standard error is caught.
    // Entries of the form NAME=VALUE are added to its environment.
    RunResult Start(const std::string &program, const std::vector<std::string> &args,
                    StandardOut out = StandardOut::Pipe, const std::vector<std::string> &environment = {}) const;

    RunResult Tessel(const std::vector<std::string> &args, StandardOut out = StandardOut::Pipe) const
    {
        return Start(TESSEL_CLI, args, out);
    }

    // Runs tessel-cli with args in the test folder under these options
    // (standard input, limits); their working folder is the test folder's.
    RunResult TesselWith(const std::vector<std::string> &args, RunOptions options) const;

    // The names in a folder of the test folder (the test folder itself for
    // ""), sorted, hidden ones included.
    std::vector<std::string> Entries(const std::string &folder = "") const;

    // The hidden names in the test folder: temporary files left behind.
    std::vector<std::string> HiddenEntries() const;

    // Runs tessel-cli in the test folder with standard output and standard
    // error on one terminal; returns what the terminal received.
    std::string TesselOnTerminal(const std::vector<std::string> &args) const;

    TempFolder folder_;
};

// A packed file of one raw record under the given stored name (the first
// 256 bytes of it).
std::string RawRecord(const std::string &stored_name, const std::string &payload);
