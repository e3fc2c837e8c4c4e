// The state texts and log lines of the jobs, spelled as the packer has
// always spelled them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace PackLog {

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

inline std::string CannotOpen(const std::string &path) { return "Error : " + path + " can not be open."; }
inline std::string CannotRead(const std::string &path) { return "Error : " + path + " can not be read !"; }
inline std::string CannotWrite(const std::string &path) { return "Error : " + path + " can not be write !"; }
inline std::string Written(const std::string &path) { return "WRITE_" + path + " -> OK."; }

inline std::string NoMemory(const std::string &path)
{
    return "Error : " + path + " does not fit in memory !";
}
inline std::string TooLarge(const std::string &path, int64_t largest)
{
    return "Error : " + path + " is larger than " + std::to_string(largest) + " bytes, too large to pack !";
}
inline std::string ExistsKept(const std::string &path) { return "Error : " + path + " exists, kept !"; }
inline std::string NameTooLong(const std::string &path)
{
    return "Error : " + path + " has a name longer than 256 bytes !";
}

inline std::string NoRecordNamed(const std::string &name) { return "Error : no record is named " + name + " !"; }

inline std::string BackslashInName(const std::string &path)
{
    return "Error : " + path + " has a \\ in its name !";
}
inline std::string DeviceName(const std::string &path)
{
    return "Error : " + path + " has the name of a device !";
}
inline std::string EndsInDotOrSpace(const std::string &path)
{
    return "Error : " + path + " has a name ending in a dot or a space !";
}
inline std::string OutsideCodePage(const std::string &path)
{
    return "Error : " + path + " has a name outside the ANSI code page !";
}
inline const char kStoredNameOutsideCodePage[] = "Error : Output file name is outside the ANSI code page !";
inline std::string WouldReplaceBatchFile(const std::string &path)
{
    return "Error : " + path + " would replace a file of this batch !";
}
inline std::string NameInMergeFile(const std::string &path, const std::string &merged)
{
    return "Error : " + path + " has the name of a file already in " + merged + " !";
}

inline std::string Hex(int64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}
inline std::string PositionAt(int64_t offset) { return "Error file position at 0x" + Hex(offset, 8); }

// An error line that names no file, with the packed file's name put in
// after "Error", where the lines that name one have it: "Error : There is
// no header found !" becomes "Error : x.lmf: There is no header found !",
// and "Error file position at 0x..." becomes "Error : x.lmf: file position
// at 0x...". For a look over many packed files, where the order of the
// lines alone does not tell which one failed.
inline std::string InPackedFile(const std::string &path, const std::string &line)
{
    for (const char *opening : {"Error : ", "Error "}) {
        const std::string start = opening;
        if (line.compare(0, start.size(), start) == 0)
            return "Error : " + path + ": " + line.substr(start.size());
    }
    return path + ": " + line;
}
inline std::string SizeZeroAt(int64_t offset)
{
    return "Error : Write file size retuned as 0 at 0x" + Hex(offset, 4) + "!";
}

}  // namespace PackLog
