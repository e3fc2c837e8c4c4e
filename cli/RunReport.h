// What a worker sends back for one run: which run, how many of its files
// failed, and its log lines, as one length-prefixed message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunReport {
    uint32_t run = 0;
    int32_t failures = 0;
    std::vector<std::string> lines;
};

std::string PackReport(const RunReport &report);

// Takes the first whole message off the front of received; nothing while it
// is incomplete. A malformed message gives nothing and sets malformed.
std::optional<RunReport> TakeReport(std::string &received, bool &malformed);
