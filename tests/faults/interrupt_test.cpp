// tessel-cli interrupted by SIGINT, SIGTERM and SIGHUP while it writes: it
// must end with the signal's own status, remove the temporary file it was
// writing, and leave the file at the target as it stood (or, when the
// signal came after the rename, complete). Each case runs many times with
// the signal sent at different moments; the figures are printed.
#include "CliProcess.h"
#include "FolderFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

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

// Waits until the child has a temporary file in the folder; false when it
// ends or takes too long first.
bool WaitForTemporary(const fs::path &folder, pid_t child)
{
    auto give_up = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < give_up) {
        if (CountTemporaries(folder) > 0)
            return true;
        if (kill(child, 0) != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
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

// Runs the scenario `runs` times, each time sending a signal once the
// temporary file is there, after a delay that grows with the run.
Tally Interrupt(const Scenario &scenario, int runs, std::chrono::microseconds step)
{
    Tally tally;
    for (int run = 0; run < runs; run++) {
        int signal_number = kSignals[run % 3];
        WriteBytes(scenario.target, scenario.old_contents);
        CliChild child = StartCli(scenario.arguments);
        bool writing = WaitForTemporary(scenario.folder, child.pid);
        std::this_thread::sleep_for(step * (run / 3));
        kill(child.pid, signal_number);
        CliRun result = FinishCli(child);
        tally.runs++;
        EXPECT_TRUE(writing) << "run " << run << ": no temporary file was seen";
        if (!result.exited) {
            EXPECT_EQ(result.signal, signal_number) << result.Describe();
            tally.interrupted += result.signal == signal_number;
        }
        int leftovers = CountTemporaries(scenario.folder);
        tally.leftovers += leftovers;
        EXPECT_EQ(leftovers, 0) << "run " << run << ", signal " << signal_number;
        Bytes now = ReadBytes(scenario.target);
        tally.kept += now == scenario.old_contents;
        tally.complete += now == scenario.new_contents;
        tally.damaged += now != scenario.old_contents && now != scenario.new_contents;
    }
    EXPECT_EQ(tally.damaged, 0);
    return tally;
}

Bytes Uninterrupted(const Scenario &scenario)
{
    CliRun run = RunCli(scenario.arguments);
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
    return ReadBytes(scenario.target);
}

TEST(Interruption, MergeStoppedAnywhereLeavesNoTemporaryAndKeepsTheOldMergedFile)
{
    TempFolder work;
    Scenario scenario{work.Path(), {"encode", "--merge", work / "all.lmf"}, work / "all.lmf", "stood before", {}};
    for (int i = 0; i < 3; i++) {
        std::string input = work / ("part" + std::to_string(i) + ".txt");
        WriteBytes(input, TextData(12 << 20, static_cast<uint32_t>(i + 1)));
        scenario.arguments.push_back(input);
    }
    Tally tally = Interrupt(scenario, 30, std::chrono::milliseconds(25));
    tally.Print("merge");
    EXPECT_EQ(tally.interrupted, tally.runs);
    EXPECT_EQ(tally.kept, tally.runs);
}

TEST(Interruption, SingleModeStoppedWhileWritingLeavesNoTemporary)
{
    TempFolder work;
    std::string input = work / "big.bin";
    WriteBytes(input, NoiseData(8 << 20));
    Scenario scenario{work.Path(), {"encode", input}, work / "big.LZS", "stood before", {}};
    scenario.new_contents = Uninterrupted(scenario);
    Tally tally = Interrupt(scenario, 24, std::chrono::microseconds(300));
    tally.Print("single mode");
    EXPECT_EQ(tally.kept + tally.complete, tally.runs);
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
    Tally tally = Interrupt(scenario, 30, std::chrono::microseconds(500));
    tally.Print("decode");
    EXPECT_EQ(tally.kept + tally.complete, tally.runs);
}

// SIGKILL cannot be caught: its leftover is the one named in the man pages.
TEST(Interruption, KillLeavesOneTemporaryOfTheDocumentedNameAndTheOldFile)
{
    TempFolder work;
    std::string input = work / "part.txt";
    WriteBytes(input, TextData(24 << 20));
    WriteBytes(work / "all.lmf", "stood before");
    CliChild child = StartCli({"encode", "--merge", work / "all.lmf", input});
    ASSERT_TRUE(WaitForTemporary(work.Path(), child.pid));
    kill(child.pid, SIGKILL);
    CliRun result = FinishCli(child);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_EQ(CountTemporaries(work.Path()), 1);
    EXPECT_EQ(ReadBytes(work / "all.lmf"), "stood before");
}

}  // namespace
