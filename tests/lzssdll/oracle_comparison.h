// The library and the plain reference coder side by side: each call goes
// to both, and everything a caller can observe is compared. Calls are
// chained, so what one call leaves in the ring reaches the next.
#pragma once

#include "fresh_library.h"
#include "plain_lzss.h"
#include "progress_recorder.h"

#include <cstdint>
#include <vector>

class OracleComparison {
public:
    using Bytes = std::vector<uint8_t>;

    OracleComparison();

    // Returns the library's stream, empty when the data does not compress.
    Bytes CompareEncode(const Bytes &src);
    void CompareDecode(const Bytes &stream);

    // Compares ring positions 4078 to 4095 as the last call left them.
    void CompareRingLeft();
    // Encodes on both, then compares the ring they leave.
    void CompareEncodeAndRing(const Bytes &src);

    FreshLibrary lib;

private:
    std::vector<int32_t> TakeOracleCounts();

    ProgressRecorder progress_{lib.RegisterProgressEvent, lib.GetProgressCount};
    PlainLzss oracle_;
    std::vector<int32_t> oracle_counts_;
};
