/*
 * Runs programs in the test folder and looks at what they leave there. Start and TesselWith put
 * the program before its arguments and hand both to RunProcess, while HiddenEntries filters what
 * Entries lists. RawRecord builds packed input by hand, without the packer.
 */
#include "CliFixture.h"

#include <algorithm>

RunResult Cli::Start(const std::string &program, const std::vector<std::string> &args, StandardOut out,
                     const std::vector<std::string> &environment) const
{
    RunOptions options;
    options.working_folder = folder_.Path();
    options.standard_out = out;
    for (const std::string &entry : environment) {
        const size_t equals = entry.find('=');
        // Split at the first '=', so A=b=c sets A to b=c.
        options.set_environment.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    }
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    return RunProcess(command, options);
}

RunResult Cli::TesselWith(const std::vector<std::string> &args, RunOptions options) const
{
    // Replaces a folder set by the caller; options is a copy, so the caller's own stays as it was.
    options.working_folder = folder_.Path();
    std::vector<std::string> command{TESSEL_CLI};
    command.insert(command.end(), args.begin(), args.end());
    return RunProcess(command, options);
}

std::vector<std::string> Cli::Entries(const std::string &folder) const
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Path(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Cli::HiddenEntries() const
{
    std::vector<std::string> hidden;
    for (const std::string &name : Entries())
        if (name[0] == '.')
            hidden.push_back(name);
    return hidden;
}

std::string Cli::TesselOnTerminal(const std::vector<std::string> &args) const
{
    return Tessel(args, StandardOut::Terminal).output;
}

std::string RawRecord(const std::string &stored_name, const std::string &payload)
{
    // The length is given because the literal holds NULs, which would otherwise end it after six
    // bytes.
    std::string record("LZSS\x02\x01\x00\x00\x00\x00", 10);
    std::string name_field = stored_name;
    name_field.resize(256, '\0');
    record += name_field + std::string(2, '\0');
    // Low byte first: a payload of 5 bytes gives 05 00 00 00. The payload then starts at 10 + 256
    // + 2 + 4 = 272.
    uint32_t size = static_cast<uint32_t>(payload.size());
    for (int k = 0; k < 4; k++)
        record += static_cast<char>(size >> (8 * k));
    return record + payload;
}
