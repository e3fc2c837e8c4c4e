// tessel-cli encode and decode: a batch of the packing engine over the
// files, spread over worker processes with -j, with the codec loaded. Each
// returns the exit status.
#pragma once

struct Command;

int RunEncode(const Command &command);
int RunDecode(const Command &command);
