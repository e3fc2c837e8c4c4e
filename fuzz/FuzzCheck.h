// What the packing fuzz targets share: where their packed file lies, and
// the check that ends the run on a broken promise.
#pragma once

#include <cstdlib>
#include <string>

inline const std::string kFolder = "unpack/here/";
inline const std::string kPacked = kFolder + "packed.lmf";

// Aborts, which libFuzzer reports with the input, when holds is false.
inline void Check(bool holds)
{
    if (!holds)
        std::abort();
}
