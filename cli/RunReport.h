// What a worker sends back for one run, in parts as its files are done:
// which run, how many more of its files the part covers, whether it ends
// the run, how many files failed, and the log lines, each marked as a
// failure line or not, each part as one length-prefixed message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReportLine {
    std::string text;
    bool failure = false;  // a failure line, or the system's reason after one
};

struct RunReport {
    uint32_t run = 0;
    uint32_t files = 0;     // files of the run whose lines this part holds
    bool complete = false;  // the last part of the run
    int32_t failures = 0;
    std::vector<ReportLine> lines;
};

std::string PackReport(const RunReport &report);

// Takes the first whole message off the front of received; nothing while it
// is incomplete. A malformed message gives nothing and sets malformed.
std::optional<RunReport> TakeReport(std::string &received, bool &malformed);
