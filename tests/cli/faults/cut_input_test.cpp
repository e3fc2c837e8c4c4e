// A large input is packed from a map of it: cut short while tessel-cli
// packs it, it must fail with its own lines and the run go on with the next
// file, the process never ending by the fault. The program is held at the
// map of its packed file, after the input's map and before the codec reads
// a byte of it, and the input is cut there.
#include "folder_files.h"
#include "held_steps.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

namespace {

TEST(CutInput, AnInputCutShortUnderItsMapFailsAloneAndTheRunGoesOn)
{
    TempFolder work;
    const std::string large = work / "large.txt", next = work / "next.txt";
    WriteBytes(large, TextData(4 << 20));
    WriteBytes(next, TextData(5000, 2));
    HeldSteps held;
    RunningChild child = StartCli({"-j", "1", "encode", large, next});
    held.Started();
    char step = 0;
    while ((step = held.Next()) != 0 && step != 'm')
        held.Go();
    ASSERT_EQ(step, 'm') << "the packed file of the large input is not mapped";
    fs::resize_file(large, 1000);
    held.Go();
    held.Rest();
    RunResult result = FinishProcess(child);

    EXPECT_TRUE(result.exited && result.exit_status == 1) << result.Describe();
    EXPECT_NE(result.output.find(Texts::CannotRead(large) + "\n" + Texts::kSkipping + "\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(Texts::Written(work / "next.LZS")), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(work / "large.LZS"));
    Snapshot after = TakeSnapshot(work.Path());
    EXPECT_EQ(after.size(), 3u) << "no temporary file is left";
    EXPECT_EQ(after.count("next.LZS"), 1u);
}

}  // namespace
