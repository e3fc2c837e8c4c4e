// The log lines of the jobs that the fault tests expect on tessel-cli's
// standard output, spelled as the packer spells them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// The two arguments must be different vectors, because insert forbids a range taken from the
// vector it grows.
inline void Append(Lines &lines, const Lines &more) { lines.insert(lines.end(), more.begin(), more.end()); }

inline Lines Written(const std::string &target) { return {"WRITE_" + target + " -> OK."}; }
inline Lines CannotWrite(const std::string &target)
{
    return {"Error : " + target + " can not be write !", "* skipping this file !"};
}
// Ends in a period, unlike the write and read errors, which end in a space and an exclamation
// mark.
inline Lines CannotOpen(const std::string &path)
{
    return {"Error : " + path + " can not be open.", "* skipping this file !"};
}
inline Lines CannotRead(const std::string &path)
{
    return {"Error : " + path + " can not be read !", "* skipping this file !"};
}

inline const char kRatioZero[] = "Warnning : compression ratio is 0.";
inline const char kMergeNotCreated[] = "Error : Target merge file can not be created !";
inline const char kDecodeFailed[] = "Error : decompression failed.";
inline const char kNameBlanked[] = "Error : Output file name blanked !";

// The offset prints as at least four hex digits: 272 gives 0x0110. With all sixteen digits of a
// 64-bit offset the line takes 60 bytes including its terminator, within the 64 of the buffer.
inline std::string SizeZeroAt(uint64_t payload_offset)
{
    char text[64];
    std::snprintf(text, sizeof text, "Error : Write file size retuned as 0 at 0x%04llX!",
                  static_cast<unsigned long long>(payload_offset));
    return text;
}
