// The process layer under the worker pool: a worker process started with a
// duplex byte channel to this one, the wait for what workers send, and the
// end of a worker. On Linux a worker is forked and goes on in a copy of
// this process; on Windows it is this program started anew with the same
// command line, which finds its channel in its environment, takes the same
// way to the pool as its parent did, and is told there what the parent
// knows of the batch. Workers end with their parent either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <vector>

// A channel's number in this process; -1 for none.
using Channel = int;

struct WorkerProcess {
    pid_t pid = -1;  // the id its temporary files are named by
    Channel channel = -1;
};

// True where a worker is a copy of this process that knows all it knew;
// false where it is started anew and has to be told.
bool WorkersAreCopies();

// Starts worker number index. Where workers are copies, the copy runs
// serve with its channel to this process, and serve never returns.
bool StartWorkerProcess(int index, const std::function<void(Channel)> &serve, WorkerProcess &started);

// In a program started as a worker: its channel to the parent and its
// number. False in any other process.
bool ThisProgramIsAWorker(Channel &channel, int &index);

// Either side. False once the other end is gone.
bool SendAll(Channel channel, const void *data, size_t size);
// A worker's side: waits for size bytes; false when the channel ended first.
bool ReceiveAll(Channel channel, void *data, size_t size);

// The parent's side. Waits until some of the channels hold bytes or have
// ended, and gives their places in the list (none after an interruption).
std::vector<size_t> ReadableChannels(const std::vector<Channel> &channels);
// Some of what a channel that was readable holds: how many bytes, 0 at its
// end, -1 when it failed.
int64_t ReceiveSome(Channel channel, void *data, size_t size);
// What a dead worker left in its channel, a piece at a time: 0 once all is
// taken.
int64_t ReceiveLeft(Channel channel, void *data, size_t size);

// Ends the worker at once and waits until it is dead; its id stays its own
// until EndWorkerProcess.
void KillWorkerProcess(const WorkerProcess &worker);
// Closes the channel and waits for the worker to end, which frees its id.
void EndWorkerProcess(WorkerProcess &worker);

// How a worker ends, with nothing of the parent's run through twice
// (buffers, exit handlers).
[[noreturn]] void LeaveWorker(int status);
