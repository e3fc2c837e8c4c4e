// A copy of the program beside the codec that holds its batch (see
// holding_codec.c): an Encode of a mebibyte or more waits until the test
// lets it go on, so that a test knows the batch is still running, however
// fast the machine. The program reads its end of the pipe from the
// descriptor that its environment names.
#pragma once

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class HeldBatch {
public:
    HeldBatch() = default;
    HeldBatch(const HeldBatch &) = delete;
    HeldBatch &operator=(const HeldBatch &) = delete;
    ~HeldBatch()
    {
        ProgramStarted();
        LetGoOn();
    }

    // Lays out the program and the codec and opens the pipe.
    ::testing::AssertionResult Prepare()
    {
        std::error_code error;
        if (!std::filesystem::copy_file(TESSEL_PROGRAM, Program(), error) ||
            !std::filesystem::copy_file(TESSEL_HOLDING_CODEC, folder_ / "LZSS.DLL", error))
            return ::testing::AssertionFailure() << "cannot copy the program beside the holding codec: "
                                                 << error.message();
        int hold[2];
        if (pipe2(hold, O_CLOEXEC) != 0)
            return ::testing::AssertionFailure() << "no pipe";
        program_end_ = hold[0];
        test_end_ = hold[1];
        if (fcntl(program_end_, F_SETFD, 0) != 0)  // the program inherits its end
            return ::testing::AssertionFailure() << "the program's end of the pipe would not be inherited";
        return ::testing::AssertionSuccess();
    }

    std::string Program() const { return folder_ / "Tessel"; }

    // What the program's environment needs for the codec to hold it.
    std::vector<std::pair<std::string, std::string>> Environment() const
    {
        return {{"TESSEL_REAL_CODEC", TESSEL_CODEC},
                {"TESSEL_HOLD_FD", std::to_string(program_end_)},
                {"TESSEL_HOLD_FROM", std::to_string(1 << 20)}};
    }

    // Once the program runs, the test gives up its copy of the program's
    // end: the hold then ends when the test closes its own.
    void ProgramStarted()
    {
        if (program_end_ >= 0)
            close(program_end_);
        program_end_ = -1;
    }

    // Lets the held Encode go on.
    void LetGoOn()
    {
        if (test_end_ >= 0)
            close(test_end_);
        test_end_ = -1;
    }

private:
    TempFolder folder_;
    int program_end_ = -1, test_end_ = -1;
};
