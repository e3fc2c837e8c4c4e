// The worker pool over this system's worker processes: parts delivered in
// run order with what the runs before left, the plan a worker is told, and
// a worker that ends in the middle of a run. A worker started anew runs
// this program again: its main runs only the test that started it.
#include "WorkerPool.h"
#include "WorkerProcess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr char kTestVariable[] = "TESSEL_POOL_TEST";

void SetVariable(const char *name, const std::string &value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

int ThisProcess()
{
    return static_cast<int>(getpid());
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string joined;
    for (const std::string &name : names)
        joined += name + "\n";
    return joined;
}

std::vector<std::string> Split(const std::string &joined)
{
    std::vector<std::string> names;
    std::istringstream in(joined);
    for (std::string name; std::getline(in, name);)
        names.push_back(name);
    return names;
}

// Each run sends a part with one line, asks for what the runs before it
// left and ends with a second line and its name as its carry; a run whose
// name ends in "!" ends its worker after the first part.
struct NamedRuns {
    std::vector<std::string> names;  // in the parent: the plan; in a worker, what it was told
    std::vector<std::string> delivered;
    std::vector<int> lost_pids;
    PoolWork work;

    explicit NamedRuns(const std::vector<std::string> &planned) : names(planned)
    {
        // The parent's id in every name: a worker that planned for itself
        // would not know it.
        for (std::string &name : names)
            name = std::to_string(ThisProcess()) + "-" + name;
        work.plan = Joined(names);
        work.adopt = [this](const std::string &plan) { names = Split(plan); };
        work.prepare = [](int) {};
        work.run = [this](uint32_t run, const SendPart &send, const AskCarry &ask) {
            RunReport first;
            first.files = 1;
            first.lines = {{names[run] + " first", false}};
            send(first);
            if (names[run].back() == '!')
                LeaveWorker(3);
            std::optional<std::string> before = ask();
            RunReport last;
            last.files = 1;
            last.lines = {{names[run] + " after " + before.value_or("none"), run % 2 == 1}};
            last.carry = names[run];
            return last;
        };
        work.fold = [](const std::string &before, const std::string &carry) { return before + "+" + carry; };
        work.deliver = [this](const RunReport &part) {
            for (const ReportLine &line : part.lines)
                delivered.push_back((line.failure ? "F " : "") + line.text);
        };
        work.lost = [this](uint32_t run, uint32_t files_done, pid_t pid) {
            lost_pids.push_back(static_cast<int>(pid));
            RunReport last;
            last.files = 2 - files_done;
            last.lines = {{"lost " + names[run] + " after " + std::to_string(files_done), true}};
            return last;
        };
    }

    PoolOutcome Run(int workers)
    {
        SetVariable(kTestVariable, ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                       std::string(".") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return RunOnWorkers(static_cast<uint32_t>(names.size()), workers, work);
    }
};

TEST(WorkerPool, DeliversEveryPartInRunOrderWithWhatTheRunsBeforeLeft)
{
    NamedRuns runs({"a", "b", "c", "d", "e"});
    ASSERT_EQ(runs.Run(3).end, PoolOutcome::Done);
    const std::vector<std::string> &n = runs.names;
    std::vector<std::string> expected = {
        n[0] + " first", n[0] + " after ",
        n[1] + " first", "F " + n[1] + " after +" + n[0],
        n[2] + " first", n[2] + " after +" + n[0] + "+" + n[1],
        n[3] + " first", "F " + n[3] + " after +" + n[0] + "+" + n[1] + "+" + n[2],
        n[4] + " first", n[4] + " after +" + n[0] + "+" + n[1] + "+" + n[2] + "+" + n[3],
    };
    EXPECT_EQ(runs.delivered, expected);
    EXPECT_TRUE(runs.lost_pids.empty());
}

// The run whose worker ended is reported lost after the file it sent; the
// runs after it learn that what it left is not known, and the batch goes on
// on the other workers and on one started in the lost one's place.
TEST(WorkerPool, AWorkerThatEndsInARunIsReportedLostAndTheOthersGoOn)
{
    NamedRuns runs({"a", "b!", "c", "d"});
    ASSERT_EQ(runs.Run(2).end, PoolOutcome::Done);
    const std::vector<std::string> &n = runs.names;
    std::vector<std::string> expected = {
        n[0] + " first", n[0] + " after ",
        n[1] + " first", "F lost " + n[1] + " after 1",
        n[2] + " first", n[2] + " after none",
        n[3] + " first", "F " + n[3] + " after none",
    };
    EXPECT_EQ(runs.delivered, expected);
    ASSERT_EQ(runs.lost_pids.size(), 1u);
    EXPECT_GT(runs.lost_pids[0], 0);
    EXPECT_NE(runs.lost_pids[0], ThisProcess());
}

}  // namespace

// A worker started anew runs only the test whose pool started it.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Channel parent = -1;
    int index = 0;
    if (ThisProgramIsAWorker(parent, index)) {
        const char *test = std::getenv(kTestVariable);
        ::testing::GTEST_FLAG(filter) = test != nullptr ? test : "-*";
    }
    return RUN_ALL_TESTS();
}
