// tessel-cli under a limit of its address space: large files that do not fit
// fail with their lines, the helper threads it cannot start are done
// without, and the batch goes on to its end, never ending by a signal.
#include "folder_files.h"
#include "log_texts.h"
#include "tessel_cli.h"

#include <gtest/gtest.h>

namespace {

using namespace Texts;

#ifdef TESSEL_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(MemoryLimit, BatchGoesOnToItsEnd)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address space limit";
    TempFolder work;
    const std::vector<std::string> names = {"f1", "f2", "f3", "s.txt"};
    for (unsigned i = 0; i < 3; i++)
        WriteBytes(work.Path() / names[i], TextData(9 << 20, i + 1));
    WriteBytes(work.Path() / "s.txt", TextData(600, 4));
    const std::vector<std::string> arguments = {"-j", "1", "encode", "f1", "f2", "f3", "s.txt"};
    RunOptions options = CliOptions();
    options.working_folder = work.Path();
    RunResult unlimited = RunCli(arguments, options);
    ASSERT_EQ(unlimited.exit_status, 0) << unlimited.Describe();
    const Snapshot packed = TakeSnapshot(work.Path());

    // From none of the large files fitting to all of them, through limits
    // where a file fits but not every helper thread for its reading and
    // writing.
    for (rlim_t limit : {30000000, 40950000, 42000000, 44000000, 54000000}) {
        for (const char *name : {"f1.LZS", "f2.LZS", "f3.LZS", "s.LZS"})
            fs::remove(work.Path() / name);
        options.address_space = limit;
        RunResult run = RunCli(arguments, options);
        ASSERT_TRUE(run.exited) << limit << ": " << run.Describe();
        const Snapshot after = TakeSnapshot(work.Path());
        Lines expected;
        bool all_packed = true;
        for (const std::string &input : names) {
            const std::string target = input.substr(0, input.find('.')) + ".LZS";
            if (after.count(target) != 0) {
                EXPECT_EQ(after.at(target), packed.at(target)) << limit << ": " << target;
                expected.push_back(Written(target));
            } else {
                all_packed = false;
                Append(expected, Skipped(NoMemory(input)));
            }
        }
        EXPECT_TRUE(LogHas(run.Lines(), expected)) << limit << ": " << run.Describe();
        EXPECT_EQ(after.count("s.LZS"), 1u) << limit << ": " << run.Describe();
        EXPECT_EQ(run.exit_status, all_packed ? 0 : 1) << limit << ": " << run.Describe();
        for (const auto &[name, contents] : after)
            EXPECT_EQ(packed.count(name), 1u) << limit << ": a stray " << name;
    }
}

}  // namespace
