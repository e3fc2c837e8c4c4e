// Workers as this program started anew, each with a pipe to it and one
// back. The worker learns from TESSEL_WORKER in its environment that it is
// one, its number and its two pipe handles, the only handles it inherits.
// Every worker is in a job object that ends it when this process ends,
// however it ends. A thread of this process reads each worker's pipe into
// a buffer, so that the pool can wait on all workers at once.
//
// A Ctrl-C, a Ctrl-Break or the console closing reaches the workers too,
// which share the console, and each one's handler removes its temporary
// files; the parent waits for them before its own handler ends it, as its
// end would end them through the job before they had. Meanwhile the pool
// takes nothing more from them and starts no worker: the batch is over, and
// the workers' ends are no losses to report. A worker's handler may end it
// before this process's handler has begun: a worker that ended as Ctrl-C
// ends a process is taken for the interruption on its way here too.
#include "WorkerProcess.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

constexpr wchar_t kWorkerVariable[] = L"TESSEL_WORKER";
constexpr DWORD kPipeBytes = 64 << 10;
// How long an interrupted parent waits for its workers to clean up: the
// system ends a process whose console closes after about five seconds.
constexpr DWORD kWaitForWorkersMs = 4000;
// How long the pool waits for the interruption that ended a worker to
// reach this process before it takes the worker for lost.
constexpr auto kWaitForInterruption = std::chrono::seconds(5);
constexpr DWORD kInterruptedStatus = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// One side of a channel. In the parent, a reader thread fills received
// from the worker's pipe until the pipe ends.
struct ChannelEnds {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    HANDLE process = nullptr;  // the parent's: the worker
    std::thread reader;
    std::string received;
    bool ended = false;
    bool failed = false;
};

std::mutex guard;  // over the table and what the readers fill
std::condition_variable arrived;
std::map<Channel, std::unique_ptr<ChannelEnds>> channels;
Channel next_channel = 0;
bool interrupted = false;

// Once interrupted, the pool's thread waits here until the process ends.
void StopIfInterrupted(std::unique_lock<std::mutex> &hold)
{
    arrived.wait(hold, [] { return !interrupted; });
}

ChannelEnds *Find(Channel channel)
{
    std::lock_guard<std::mutex> hold(guard);
    auto found = channels.find(channel);
    return found == channels.end() ? nullptr : found->second.get();
}

Channel Add(std::unique_ptr<ChannelEnds> ends)
{
    std::lock_guard<std::mutex> hold(guard);
    Channel channel = next_channel++;
    channels[channel] = std::move(ends);
    return channel;
}

void ReadUntilEnd(ChannelEnds *ends)
{
    char piece[65536];
    for (;;) {
        DWORD got = 0;
        bool read = ReadFile(ends->read, piece, sizeof piece, &got, nullptr);
        std::lock_guard<std::mutex> hold(guard);
        if (!read || got == 0) {
            ends->ended = true;
            ends->failed = !read && GetLastError() != ERROR_BROKEN_PIPE;
            arrived.notify_all();
            return;
        }
        ends->received.append(piece, got);
        arrived.notify_all();
    }
}

// Copies of the workers' process handles, which the pool may close
// meanwhile.
std::vector<HANDLE> WorkerProcesses()
{
    std::vector<HANDLE> processes;
    std::lock_guard<std::mutex> hold(guard);
    for (const auto &[channel, ends] : channels) {
        HANDLE copy = nullptr;
        if (ends->process != nullptr && DuplicateHandle(GetCurrentProcess(), ends->process, GetCurrentProcess(),
                                                        &copy, SYNCHRONIZE, FALSE, 0))
            processes.push_back(copy);
    }
    return processes;
}

// Called before the handler that removes this process's temporaries and
// ends it, which was installed first; hands the event on to it.
BOOL WINAPI WaitForWorkersToEnd(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    {
        std::lock_guard<std::mutex> hold(guard);
        interrupted = true;
    }
    std::vector<HANDLE> processes = WorkerProcesses();
    const ULONGLONG until = GetTickCount64() + kWaitForWorkersMs;
    for (HANDLE process : processes) {
        ULONGLONG now = GetTickCount64();
        WaitForSingleObject(process, now < until ? static_cast<DWORD>(until - now) : 0);
        CloseHandle(process);
    }
    return FALSE;
}

// The job that ends the workers with this process: its handle is never
// closed but by the end of the process.
HANDLE WorkersJob()
{
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made != nullptr &&
            !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(made);
            made = nullptr;
        }
        return made;
    }();
    return job;
}

std::wstring ThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A handle's value as the worker reads it back from its environment.
std::wstring Number(HANDLE handle)
{
    return std::to_wstring(reinterpret_cast<uintptr_t>(handle));
}

// Starts the program suspended with the two handles its only inherited
// ones and the variable that tells it what it is, puts it in the job and
// lets it run. The variable is in this process's environment only while
// the worker is made.
bool StartInJob(int index, HANDLE worker_reads, HANDLE worker_writes, PROCESS_INFORMATION &started)
{
    HANDLE job = WorkersJob();
    static const bool waits_when_interrupted = SetConsoleCtrlHandler(WaitForWorkersToEnd, TRUE);
    (void)waits_when_interrupted;
    std::wstring program = ThisProgram();
    if (job == nullptr || program.empty())
        return false;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string list_bytes(size, '\0');
    auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    HANDLE inherited[2] = {worker_reads, worker_writes};
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
        return false;
    bool started_ok = false;
    if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                  nullptr)) {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        // No standard handles: what a worker prints goes nowhere; its lines
        // come to the parent over its pipe.
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.lpAttributeList = list;
        std::wstring value = std::to_wstring(index) + L":" + Number(worker_reads) + L":" + Number(worker_writes);
        std::wstring command_line = GetCommandLineW();
        if (SetEnvironmentVariableW(kWorkerVariable, value.c_str())) {
            started_ok = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                        &startup.StartupInfo, &started);
            SetEnvironmentVariableW(kWorkerVariable, nullptr);
        }
    }
    DeleteProcThreadAttributeList(list);
    if (!started_ok)
        return false;
    if (!AssignProcessToJobObject(job, started.hProcess)) {
        TerminateProcess(started.hProcess, 1);
        WaitForSingleObject(started.hProcess, INFINITE);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return false;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    return true;
}

void CloseAll(std::initializer_list<HANDLE> handles)
{
    for (HANDLE handle : handles)
        if (handle != nullptr)
            CloseHandle(handle);
}

}  // namespace

bool WorkersAreCopies()
{
    return false;
}

bool StartWorkerProcess(int index, const std::function<void(Channel)> &, WorkerProcess &started)
{
    {
        std::unique_lock<std::mutex> hold(guard);
        StopIfInterrupted(hold);
    }
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE worker_reads = nullptr, parent_writes = nullptr, parent_reads = nullptr, worker_writes = nullptr;
    if (!CreatePipe(&worker_reads, &parent_writes, &inheritable, kPipeBytes))
        return false;
    if (!CreatePipe(&parent_reads, &worker_writes, &inheritable, kPipeBytes)) {
        CloseAll({worker_reads, parent_writes});
        return false;
    }
    PROCESS_INFORMATION process{};
    bool ok = SetHandleInformation(parent_writes, HANDLE_FLAG_INHERIT, 0) &&
              SetHandleInformation(parent_reads, HANDLE_FLAG_INHERIT, 0) &&
              StartInJob(index, worker_reads, worker_writes, process);
    // The worker's ends are the worker's alone: the parent sees the end of
    // the worker's pipe once the worker is gone.
    CloseAll({worker_reads, worker_writes});
    if (!ok) {
        CloseAll({parent_writes, parent_reads});
        return false;
    }
    auto ends = std::make_unique<ChannelEnds>();
    ends->read = parent_reads;
    ends->write = parent_writes;
    ends->process = process.hProcess;
    ChannelEnds *reading = ends.get();
    started.channel = Add(std::move(ends));
    started.pid = static_cast<pid_t>(process.dwProcessId);
    reading->reader = std::thread(ReadUntilEnd, reading);
    return true;
}

bool ThisProgramIsAWorker(Channel &channel, int &index)
{
    static const std::pair<Channel, int> told = [] {
        wchar_t value[64];
        DWORD length = GetEnvironmentVariableW(kWorkerVariable, value, 64);
        unsigned long long read = 0, write = 0;
        int number = 0;
        if (length == 0 || length >= 64 || swscanf(value, L"%d:%llu:%llu", &number, &read, &write) != 3)
            return std::make_pair(Channel(-1), 0);
        SetEnvironmentVariableW(kWorkerVariable, nullptr);
        auto ends = std::make_unique<ChannelEnds>();
        ends->read = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(read));
        ends->write = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(write));
        return std::make_pair(Add(std::move(ends)), number);
    }();
    channel = told.first;
    index = told.second;
    return told.first >= 0;
}

bool SendAll(Channel channel, const void *data, size_t size)
{
    ChannelEnds *ends = Find(channel);
    const char *at = static_cast<const char *>(data);
    while (ends != nullptr && size > 0) {
        DWORD sent = 0;
        DWORD piece = size > kPipeBytes ? kPipeBytes : static_cast<DWORD>(size);
        if (!WriteFile(ends->write, at, piece, &sent, nullptr) || sent == 0)
            return false;
        at += sent;
        size -= sent;
    }
    return ends != nullptr;
}

bool ReceiveAll(Channel channel, void *data, size_t size)
{
    ChannelEnds *ends = Find(channel);
    char *at = static_cast<char *>(data);
    while (ends != nullptr && size > 0) {
        DWORD got = 0;
        DWORD piece = size > kPipeBytes ? kPipeBytes : static_cast<DWORD>(size);
        if (!ReadFile(ends->read, at, piece, &got, nullptr) || got == 0)
            return false;
        at += got;
        size -= got;
    }
    return ends != nullptr;
}

std::vector<size_t> ReadableChannels(const std::vector<Channel> &waiting)
{
    std::vector<size_t> readable;
    if (waiting.empty())
        return readable;
    std::unique_lock<std::mutex> hold(guard);
    arrived.wait(hold, [&] {
        if (interrupted)
            return false;
        for (size_t i = 0; i < waiting.size(); i++) {
            const ChannelEnds &ends = *channels.at(waiting[i]);
            if (!ends.received.empty() || ends.ended)
                readable.push_back(i);
        }
        return !readable.empty();
    });
    return readable;
}

namespace {

// The worker's pipe has ended, so the worker is at its end.
bool EndedByInterruption(HANDLE process)
{
    DWORD status = 0;
    return WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &status) &&
           status == kInterruptedStatus;
}

// Up to size bytes of what the reader took, once there are some or the
// pipe has ended.
int64_t TakeReceived(Channel channel, void *data, size_t size)
{
    std::unique_lock<std::mutex> hold(guard);
    ChannelEnds &ends = *channels.at(channel);
    arrived.wait(hold, [&] { return !interrupted && (!ends.received.empty() || ends.ended); });
    if (ends.received.empty()) {
        if (ends.process != nullptr && EndedByInterruption(ends.process) &&
            arrived.wait_for(hold, kWaitForInterruption, [] { return interrupted; }))
            StopIfInterrupted(hold);
        return ends.failed ? -1 : 0;
    }
    size_t taken = ends.received.size() < size ? ends.received.size() : size;
    ends.received.copy(static_cast<char *>(data), taken);
    ends.received.erase(0, taken);
    return static_cast<int64_t>(taken);
}

}  // namespace

int64_t ReceiveSome(Channel channel, void *data, size_t size)
{
    return TakeReceived(channel, data, size);
}

// The worker is dead: its pipe ends as soon as the reader has taken all.
int64_t ReceiveLeft(Channel channel, void *data, size_t size)
{
    int64_t got = TakeReceived(channel, data, size);
    return got > 0 ? got : 0;
}

void KillWorkerProcess(const WorkerProcess &worker)
{
    ChannelEnds *ends = Find(worker.channel);
    if (ends == nullptr)
        return;
    TerminateProcess(ends->process, 1);
    WaitForSingleObject(ends->process, INFINITE);
}

void EndWorkerProcess(WorkerProcess &worker)
{
    ChannelEnds *ends = Find(worker.channel);
    if (ends == nullptr)
        return;
    CloseHandle(ends->write);
    WaitForSingleObject(ends->process, INFINITE);
    ends->reader.join();
    CloseAll({ends->read, ends->process});
    {
        std::lock_guard<std::mutex> hold(guard);
        channels.erase(worker.channel);
    }
    worker.channel = -1;
}

void LeaveWorker(int status)
{
    _exit(status);
}
