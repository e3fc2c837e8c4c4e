// tessel-cli interrupted by SIGINT, SIGTERM and SIGHUP while it writes: it
// must end with the signal's own status, remove the temporary file it was
// writing, and leave the file at the target as it stood (or, when the
// signal came after the rename, complete). The program is held at each
// step of writing its output in turn and sent each signal there; the
// figures are printed.
#include "folder_files.h"
#include "held_steps.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// ".tessel-", 16 hexadecimal digits, ".tmp".
bool IsTemporary(const std::string &name)
{
    const std::string prefix = ".tessel-", suffix = ".tmp";
    if (name.size() != prefix.size() + 16 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    return name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16;
}

int CountTemporaries(const fs::path &folder)
{
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder))
        count += IsTemporary(entry.path().filename().string());
    return count;
}

struct Tally {
    int runs = 0;
    int interrupted = 0;  // ended by the signal sent
    int leftovers = 0;    // temporary files found afterwards
    int kept = 0;         // target as it stood before
    int complete = 0;     // target replaced by the whole output
    int damaged = 0;      // anything else at the target

    void Print(const char *what) const
    {
        std::printf("[ figures  ] %s: %d runs, %d interrupted by the signal, %d leftovers, "
                    "%d targets kept as they stood, %d replaced whole, %d damaged\n",
                    what, runs, interrupted, leftovers, kept, complete, damaged);
    }
};

struct Scenario {
    fs::path folder;
    std::vector<std::string> arguments;
    fs::path target;
    Bytes old_contents;
    Bytes new_contents;  // what an uninterrupted run leaves at the target
};

// A run held at every step to its end: the steps, in order.
std::string StepsOf(const Scenario &scenario)
{
    WriteBytes(scenario.target, scenario.old_contents);
    HeldSteps held;
    RunningChild child = StartCli(scenario.arguments);
    held.Started();
    std::string steps = held.Rest();
    RunResult result = FinishProcess(child);
    EXPECT_TRUE(result.exited && result.exit_status == 0) << result.Describe();
    EXPECT_EQ(ReadBytes(scenario.target), scenario.new_contents) << "held at every step";
    return steps;
}

// Sends each signal at each step of writing the output, the program held
// there: before the rename the target must be as it stood, after it whole.
Tally Interrupt(const Scenario &scenario)
{
    const std::string steps = StepsOf(scenario);
    EXPECT_NE(steps.find('r'), std::string::npos) << steps;
    Tally tally;
    for (size_t at = 0; at < steps.size(); at++)
        for (int signal_number : kSignals) {
            SCOPED_TRACE("signal " + std::to_string(signal_number) + " at step " + std::to_string(at) + " of " +
                         steps);
            WriteBytes(scenario.target, scenario.old_contents);
            HeldSteps held;
            RunningChild child = StartCli(scenario.arguments);
            held.Started();
            for (size_t step = 0; step < at && held.Next() != 0; step++)
                held.Go();
            EXPECT_EQ(held.Next(), steps[at]);
            kill(child.pid, signal_number);
            RunResult result = FinishProcess(child);
            tally.runs++;
            EXPECT_EQ(result.signal, signal_number) << result.Describe();
            tally.interrupted += result.signal == signal_number;
            int leftovers = CountTemporaries(scenario.folder);
            tally.leftovers += leftovers;
            EXPECT_EQ(leftovers, 0);
            Bytes now = ReadBytes(scenario.target);
            bool renamed = steps.find('r') <= at;
            EXPECT_TRUE(now == (renamed ? scenario.new_contents : scenario.old_contents));
            tally.kept += now == scenario.old_contents;
            tally.complete += now == scenario.new_contents;
            tally.damaged += now != scenario.old_contents && now != scenario.new_contents;
        }
    EXPECT_EQ(tally.damaged, 0);
    EXPECT_EQ(tally.interrupted, tally.runs);
    return tally;
}

Bytes Uninterrupted(const Scenario &scenario)
{
    RunResult run = RunCli(scenario.arguments);
    EXPECT_TRUE(run.exited && run.exit_status == 0) << run.Describe();
    return ReadBytes(scenario.target);
}

TEST(Interruption, MergeStoppedAnywhereLeavesNoTemporaryAndTheOldMergedFileUntilTheRename)
{
    TempFolder work;
    Scenario scenario{work.Path(), {"encode", "--merge", work / "all.lmf"}, work / "all.lmf", "stood before", {}};
    for (int i = 0; i < 3; i++) {
        std::string input = work / ("part" + std::to_string(i) + ".txt");
        WriteBytes(input, TextData(1 << 20, static_cast<uint32_t>(i + 1)));
        scenario.arguments.push_back(input);
    }
    scenario.new_contents = Uninterrupted(scenario);
    Interrupt(scenario).Print("merge");
}

TEST(Interruption, SingleModeStoppedWhileWritingLeavesNoTemporary)
{
    TempFolder work;
    std::string input = work / "big.bin";
    WriteBytes(input, NoiseData(8 << 20));
    Scenario scenario{work.Path(), {"encode", input}, work / "big.LZS", "stood before", {}};
    scenario.new_contents = Uninterrupted(scenario);
    Interrupt(scenario).Print("single mode");
}

TEST(Interruption, DecodeStoppedWhileWritingLeavesNoTemporary)
{
    TempFolder work;
    Bytes contents = NoiseData(64 << 20, 5);
    Bytes header = Bytes("LZSS\x02\x01\x00\x00\x00\x00", 10) + "big.bin" + Bytes(249, '\0') + Bytes(2, '\0');
    uint32_t size = static_cast<uint32_t>(contents.size());
    for (int i = 0; i < 4; i++)
        header += static_cast<char>(size >> (8 * i));
    WriteBytes(work / "big.LZS", header + contents);
    Scenario scenario{work.Path(), {"decode", work / "big.LZS"}, work / "big.bin", "stood before", contents};
    EXPECT_EQ(Uninterrupted(scenario), contents);
    Interrupt(scenario).Print("decode");
}

// SIGKILL cannot be caught: its leftover is the one named in the man pages.
TEST(Interruption, KillLeavesOneTemporaryOfTheDocumentedNameAndTheOldFile)
{
    TempFolder work;
    std::string input = work / "part.txt";
    WriteBytes(input, TextData(24 << 20));
    WriteBytes(work / "all.lmf", "stood before");
    HeldSteps held;
    RunningChild child = StartCli({"encode", "--merge", work / "all.lmf", input});
    held.Started();
    ASSERT_EQ(held.Next(), 'c');
    kill(child.pid, SIGKILL);
    RunResult result = FinishProcess(child);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_EQ(CountTemporaries(work.Path()), 1);
    EXPECT_EQ(ReadBytes(work / "all.lmf"), "stood before");
}

}  // namespace
