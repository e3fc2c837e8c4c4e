// When one codec call's result depends on the calls before it. Both
// directions refill ring positions 0 to 4077 at the start of every call, but
// positions 4078 to 4112 keep what earlier calls left there: an Encode of a
// short input compares against them, and a damaged stream can fetch them
// before it has written them. Running files of one batch in different
// processes is exact only where no call can see what another process did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Inputs of at least this many bytes overwrite positions 4078 to 4112 before
// anything compares them, so that their stream and the ring they leave depend
// on them alone (an Encode that gives up early has taken this many already).
constexpr int64_t kSelfContainedInput = 35;

// True when Decode of the stream could fetch a ring position that the stream
// has not written itself: position 4078 to 4095 before its output reaches
// it. Streams made by Encode never do.
bool StreamReadsEarlierRing(const uint8_t *stream, size_t size);

// The kSelfContainedInput bytes whose Encode leaves ring positions 4078 to
// 4112 as an Encode that took all size bytes of input left them (one that
// did not give up; size at least kSelfContainedInput): positions 4078 to
// 4095 hold the last input bytes that went there, and 4096 to 4112 the
// copy of positions 0 to 16 as the last input bytes there made it.
std::string RingSetter(const uint8_t *input, size_t size);
