// What a worker sends back for one run, in parts as its files are done:
// which run, how many more of its files the part covers, whether it ends
// the run, how many files failed, the log lines, each marked as a failure
// line or not, and what the run leaves for the runs after it (carry, in its
// last part); or, instead of a part, a request for what the runs before it
// left. Each as one length-prefixed message.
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
    std::string carry;        // the last part: what the run leaves for the runs after it
    bool asks_carry = false;  // no part: the worker asks for what the runs before it left
};

std::string PackReport(const RunReport &report);

// Takes the first whole message off the front of received; nothing while it
// is incomplete. A malformed message gives nothing and sets malformed.
std::optional<RunReport> TakeReport(std::string &received, bool &malformed);
