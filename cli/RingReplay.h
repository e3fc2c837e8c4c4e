// The ring of a worker process of an encode batch, kept as the batch run in
// one process in list order would have it. A run begins at a file that the
// plan expects to code on its own; when, at run time, the first codec call
// of the run is a short input after all (that file shrank, vanished, or
// read fewer bytes than its size said), the worker asks for what the runs
// before its own left and replays those codec calls first. Each run leaves
// for the runs after it the calls that rebuild the ring it ends with.
#pragma once

#include "LZSSDLL.h"

#include <functional>
#include <optional>
#include <string>

namespace RingReplay {

// What the runs before a run left, or none when that cannot be known.
using Ask = std::function<std::optional<std::string>()>;

// Puts the keeping of the ring between the engine and the codec's Encode.
void Install(TCodecEntries &codec);

// A run begins: ask is called if its first codec call needs the ring of
// the runs before it.
void BeginRun(const Ask &ask);

// The run is done: what it leaves for the runs after it.
std::string EndRun();

// In the parent: what the runs up to one leave, from what those before it
// left (empty before the first run) and what it left.
std::string Fold(const std::string &before, const std::string &run);

}  // namespace RingReplay
