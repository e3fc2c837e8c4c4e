/*
 * Turns a run's report into a length-prefixed message of bytes and back again. PackReport lays the
 * fields out in a fixed order, which TakeReport must read back in the same order, so a field added
 * to one has to be added to the other at the same place. Numbers are copied as they lie in memory,
 * so both ends must share one byte order.
 */
#include "RunReport.h"

#include <cstring>

namespace {

constexpr uint32_t kComplete = 1;
constexpr uint32_t kAsksCarry = 2;

void PutNumber(std::string &out, uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

class Reader {
public:
    Reader(const std::string &bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}

    bool Number(uint32_t &value)
    {
        // Subtracting keeps the test from overflowing, and relies on at_ never passing end_.
        if (end_ - at_ < sizeof value)
            return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }

    bool Text(std::string &text)
    {
        uint32_t length = 0;
        if (!Number(length) || end_ - at_ < length)
            return false;
        text.assign(bytes_, at_, length);
        at_ += length;
        return true;
    }

    bool AtEnd() const { return at_ == end_; }

private:
    const std::string &bytes_;
    size_t at_;
    size_t end_;
};

}  // namespace

std::string PackReport(const RunReport &report)
{
    std::string body;
    PutNumber(body, report.run);
    PutNumber(body, report.files);
    PutNumber(body, (report.complete ? kComplete : 0) | (report.asks_carry ? kAsksCarry : 0));
    PutNumber(body, static_cast<uint32_t>(report.failures));
    PutNumber(body, static_cast<uint32_t>(report.lines.size()));
    for (const ReportLine &line : report.lines) {
        PutNumber(body, line.failure ? 1 : 0);
        PutNumber(body, static_cast<uint32_t>(line.text.size()));
        body += line.text;
    }
    PutNumber(body, static_cast<uint32_t>(report.carry.size()));
    body += report.carry;
    std::string message;
    // The prefix counts the body without itself: a report with no lines and no carry has a body of
    // six numbers, 24 bytes, and a message of 28.
    PutNumber(message, static_cast<uint32_t>(body.size()));
    return message + body;
}

std::optional<RunReport> TakeReport(std::string &received, bool &malformed)
{
    uint32_t size = 0;
    // The first four bytes are known to be there once Number succeeds, so the subtraction cannot
    // wrap.
    if (!Reader(received, 0, received.size()).Number(size) || received.size() - sizeof size < size)
        return std::nullopt;
    Reader body(received, sizeof size, sizeof size + size);
    RunReport report;
    uint32_t flags = 0, failures = 0, count = 0;
    bool whole = body.Number(report.run) && body.Number(report.files) && body.Number(flags) &&
                 (flags & ~(kComplete | kAsksCarry)) == 0 && body.Number(failures) && body.Number(count);
    // Stops at the first item that cannot be read, so a count larger than the body holds ends the
    // loop early.
    for (uint32_t i = 0; whole && i < count; i++) {
        uint32_t failure = 0;
        report.lines.emplace_back();
        whole = body.Number(failure) && failure <= 1 && body.Text(report.lines.back().text);
        report.lines.back().failure = failure == 1;
    }
    whole = whole && body.Text(report.carry);
    // A malformed message is taken off too. The reader is asked only for its offsets after this,
    // as the bytes have moved.
    received.erase(0, sizeof size + size);
    if (!whole || !body.AtEnd()) {
        malformed = true;
        return std::nullopt;
    }
    report.complete = (flags & kComplete) != 0;
    report.asks_carry = (flags & kAsksCarry) != 0;
    report.failures = static_cast<int32_t>(failures);
    return report;
}
