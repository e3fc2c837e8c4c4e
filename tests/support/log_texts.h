// The state texts and log lines the programs are checked against, spelled
// out here once for every test, slips included. This table is the contract:
// it is kept apart from the engine's own texts on purpose, so that a text
// changed in the engine fails the tests instead of changing with them.
//
// Most tests are not about the log: they look for the lines they are about
// with LogHas (in order, other lines may stand between them) or
// ContainsLine. The few tests about the log itself compare whole
// sequences, so a new line of the engine changes this table and those.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace Texts {

inline const char kWelcome[] = "- Welcome -";
inline const char kFileOpen[] = "FILE OPEN..";
inline const char kEncoding[] = "ENCODING..";
inline const char kDecoding[] = "DECODING..";
inline const char kFileWriting[] = "FILE WRITING..";
inline const char kFileWritingMerge[] = "FILE WRITING (MERGE) ..";
inline const char kDone[] = "_ DONE _";

inline const char kSkipping[] = "* skipping this file !";
inline const char kRatioZero[] = "Warnning : compression ratio is 0.";
inline const char kMergeNotCreated[] = "Error : Target merge file can not be created !";
inline const char kNoHeader[] = "Error : There is no header found !";
inline const char kWrongVersion[] = "Error : Compreesed version not match !";
inline const char kNameBlanked[] = "Error : Output file name blanked !";
inline const char kDecodeFailed[] = "Error : decompression failed.";

inline std::string Written(const std::string &path) { return "WRITE_" + path + " -> OK."; }
// Whether the line is Written(some path).
inline bool IsWritten(const std::string &line) { return line.starts_with("WRITE_") && line.ends_with(" -> OK."); }
inline std::string Added(const std::string &path) { return "ADD_" + path; }
inline std::string CannotOpen(const std::string &path) { return "Error : " + path + " can not be open."; }
inline std::string CannotRead(const std::string &path) { return "Error : " + path + " can not be read !"; }
inline std::string CannotWrite(const std::string &path) { return "Error : " + path + " can not be write !"; }
inline std::string NoMemory(const std::string &path) { return "Error : " + path + " does not fit in memory !"; }
inline std::string TooLarge(const std::string &path, int64_t largest)
{
    return "Error : " + path + " is larger than " + std::to_string(largest) + " bytes, too large to pack !";
}
inline std::string ExistsKept(const std::string &path) { return "Error : " + path + " exists, kept !"; }
inline std::string NameTooLong(const std::string &path)
{
    return "Error : " + path + " has a name longer than 256 bytes !";
}
inline std::string BackslashInName(const std::string &path) { return "Error : " + path + " has a \\ in its name !"; }
inline std::string WouldReplaceBatchFile(const std::string &path)
{
    return "Error : " + path + " would replace a file of this batch !";
}
// decode, list and test --only NAME: a chosen name that no record has.
inline std::string NoRecordNamed(const std::string &name) { return "Error : no record is named " + name + " !"; }
// tessel-cli encode: an input named as a packed file, not packed without -f.
inline std::string LeftAlonePacked(const std::string &path)
{
    return path + " is a packed file already, left alone (-f packs it)";
}
inline std::string NameInMergeFile(const std::string &path, const std::string &merged)
{
    return "Error : " + path + " has the name of a file already in " + merged + " !";
}
// tessel-cli -j: a job process that ended before it finished the file.
inline std::string WorkerEnded(const std::string &path, bool encode)
{
    return "Error : " + path + (encode ? " was not packed" : " was not unpacked") + ": its worker process ended !";
}

inline std::string Hex(uint64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}
inline std::string PositionAt(uint64_t offset) { return "Error file position at 0x" + Hex(offset, 8); }
inline std::string SizeZeroAt(uint64_t payload_offset)
{
    return "Error : Write file size retuned as 0 at 0x" + Hex(payload_offset, 4) + "!";
}
// tessel-cli list and test over many packed files: the packed file named in
// the line ("Error : x.lmf: There is no header found !").
inline std::string InPackedFile(const std::string &path, const std::string &line)
{
    for (const std::string opening : {"Error : ", "Error "})
        if (line.starts_with(opening))
            return "Error : " + path + ": " + line.substr(opening.size());
    return path + ": " + line;
}

// A failure that passes over the file: its line, then "* skipping this file !".
inline Lines Skipped(const std::string &line) { return {line, kSkipping}; }

// tessel-cli: the system's reason after a failure line of a file call.
inline std::string Reason(const std::string &path, const std::string &why)
{
    return "tessel-cli: " + path + ": " + why;
}
inline Lines SkippedFor(const std::string &line, const std::string &path, const std::string &why)
{
    return {line, Reason(path, why), kSkipping};
}

}  // namespace Texts

// Lines of a text, without their line ends.
inline Lines SplitLines(const std::string &text)
{
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Lines as a program prints them, each ended by a line end.
inline std::string Printed(const Lines &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

inline void Append(Lines &lines, const Lines &more) { lines.insert(lines.end(), more.begin(), more.end()); }

inline bool ContainsLine(const Lines &log, const std::string &line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

inline long CountLines(const Lines &log, const std::string &line) { return std::count(log.begin(), log.end(), line); }

inline bool IsFailure(const std::string &line) { return line.starts_with("Error"); }

// The expected lines stand in the log in this order; other lines may stand
// before, between and after them, but no failure line the expected do not
// hold: a test lists every failure it expects, and no line else.
inline ::testing::AssertionResult LogHas(const Lines &log, const Lines &expected)
{
    auto fail = [&](const std::string &why) {
        auto failure = ::testing::AssertionFailure() << why << "\nlog:\n";
        for (const std::string &logged : log)
            failure << "  " << logged << "\n";
        return failure;
    };
    auto at = log.begin();
    for (const std::string &line : expected) {
        at = std::find(at, log.end(), line);
        if (at == log.end())
            return fail("missing, or out of order: \"" + line + "\"");
        ++at;
    }
    for (const std::string &line : log)
        if (IsFailure(line) && CountLines(log, line) > CountLines(expected, line))
            return fail("a failure not expected: \"" + line + "\"");
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult LogHas(const std::string &log, const Lines &expected)
{
    return LogHas(SplitLines(log), expected);
}
