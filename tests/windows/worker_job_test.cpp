// A Windows worker ends with its parent, however the parent ends: this
// program started once more as a parent whose one worker never finishes,
// and that parent ended as by the task manager.
#include "WorkerPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <windows.h>

namespace {

constexpr char kPidFile[] = "TESSEL_POOL_PID_FILE";

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// Waits, at most a minute, for the file to say something.
std::string WaitForText(const std::string &path)
{
    for (int i = 0; i < 1200; i++) {
        std::string text = ReadAll(path);
        if (!text.empty() && text.back() == '.')
            return text.substr(0, text.size() - 1);
        Sleep(50);
    }
    return std::string();
}

}  // namespace

// Run only as the parent that the next test starts: its worker writes its
// id and waits for ever.
TEST(WorkerJob, ParentWhoseWorkerNeverEnds)
{
    if (std::getenv(kPidFile) == nullptr)
        GTEST_SKIP() << "started by WorkersEndWithTheirParent only";
    const std::string pid_file = std::getenv(kPidFile);
    _putenv_s("TESSEL_POOL_TEST", "WorkerJob.ParentWhoseWorkerNeverEnds");
    PoolWork work;
    work.adopt = [](const std::string &) {};
    work.prepare = [](int) {};
    work.run = [&](uint32_t, const SendPart &, const AskCarry &) -> RunReport {
        std::ofstream(pid_file) << GetCurrentProcessId() << ".";
        for (;;)
            Sleep(INFINITE);
    };
    work.deliver = [](const RunReport &) {};
    work.lost = [](uint32_t, uint32_t, pid_t) { return RunReport(); };
    RunOnWorkers(1, 1, work);
}

TEST(WorkerJob, WorkersEndWithTheirParent)
{
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string pid_file = std::string(temp) + "tessel-worker-" + std::to_string(GetCurrentProcessId());
    DeleteFileA(pid_file.c_str());
    _putenv_s(kPidFile, pid_file.c_str());
    char program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
    std::string command = "\"";
    command += program;
    command += "\" --gtest_filter=WorkerJob.ParentWhoseWorkerNeverEnds";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION parent{};
    ASSERT_TRUE(CreateProcessA(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &parent));
    _putenv_s(kPidFile, "");
    CloseHandle(parent.hThread);
    const std::string worker_id = WaitForText(pid_file);
    ASSERT_FALSE(worker_id.empty()) << "the worker did not start";
    HANDLE worker = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(worker_id)));
    ASSERT_NE(worker, nullptr);

    TerminateProcess(parent.hProcess, 1);
    WaitForSingleObject(parent.hProcess, INFINITE);
    EXPECT_EQ(WaitForSingleObject(worker, 60000), WAIT_OBJECT_0) << "the worker outlived its parent";
    TerminateProcess(worker, 1);
    CloseHandle(worker);
    CloseHandle(parent.hProcess);
    DeleteFileA(pid_file.c_str());
}
