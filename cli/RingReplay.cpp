#include "RingReplay.h"

#include "RingDependence.h"

#include <cstring>
#include <vector>

namespace {

// What a run leaves, as its first byte says: the calls that rebuild the
// ring whatever it held before; calls to make after those that the runs
// before it left; or a ring that cannot be rebuilt.
constexpr char kWhole = 'W';
constexpr char kSequel = 'S';
constexpr char kUnknown = 'U';

// A raw input of at least kSelfContainedInput bytes gave up at a point that
// its length does not tell: the calls can only be replayed with it whole,
// which is carried up to this size.
constexpr size_t kLargestCarriedInput = 64 << 10;

using Calls = std::vector<std::string>;

// The ring of a process that has made no codec call yet is all zero.
Calls FreshRing()
{
    return {std::string(static_cast<size_t>(kSelfContainedInput), '\0')};
}

struct Keeper {
    void (*encode)(uint8_t *, uint32_t *, const uint8_t *, uint32_t) = nullptr;
    // Calls that rebuild this process's ring, the first one coded on its own.
    Calls ring = FreshRing();
    bool ring_known = true;
    Calls run_calls;  // the run's calls, while none of them coded on its own
    bool run_whole = false;
    bool first_call = true;
    RingReplay::Ask ask;
};

Keeper keeper;

std::string Pack(char kind, const Calls &calls)
{
    std::string packed(1, kind);
    for (const std::string &call : calls) {
        uint32_t size = static_cast<uint32_t>(call.size());
        packed.append(reinterpret_cast<const char *>(&size), sizeof size);
        packed += call;
    }
    return packed;
}

Calls Unpack(const std::string &packed)
{
    Calls calls;
    for (size_t at = 1; packed.size() - at >= sizeof(uint32_t);) {
        uint32_t size = 0;
        std::memcpy(&size, packed.data() + at, sizeof size);
        at += sizeof size;
        calls.push_back(packed.substr(at, size));
        at += size;
    }
    return calls;
}

void CallEncode(const std::string &input)
{
    std::vector<uint8_t> out(input.size() + 5);
    uint32_t length = 0;
    keeper.encode(out.data(), &length, reinterpret_cast<const uint8_t *>(input.data()),
                  static_cast<uint32_t>(input.size()));
}

// Makes this process's ring the one the runs before its run left.
void ReplayRunsBefore()
{
    std::optional<std::string> before = keeper.ask ? keeper.ask() : std::nullopt;
    std::string whole = before ? RingReplay::Fold(*before, std::string(1, kSequel)) : std::string(1, kUnknown);
    keeper.run_whole = true;
    keeper.ring_known = whole[0] == kWhole;
    keeper.ring = keeper.ring_known ? Unpack(whole) : Calls();
    for (const std::string &call : keeper.ring)
        CallEncode(call);
}

void KeptEncode(uint8_t *dst, uint32_t *dst_len, const uint8_t *src, uint32_t src_len)
{
    // An empty input leaves the ring as it is.
    if (src_len == 0) {
        keeper.encode(dst, dst_len, src, src_len);
        return;
    }
    bool short_input = src_len < kSelfContainedInput;
    if (keeper.first_call && short_input)
        ReplayRunsBefore();
    keeper.first_call = false;
    keeper.encode(dst, dst_len, src, src_len);
    if (short_input) {
        std::string input(reinterpret_cast<const char *>(src), src_len);
        keeper.ring.push_back(input);
        keeper.run_calls.push_back(std::move(input));
        return;
    }
    keeper.run_whole = true;
    keeper.ring_known = *dst_len != 0 || src_len <= kLargestCarriedInput;
    if (*dst_len != 0)
        keeper.ring = {RingSetter(src, src_len)};
    else if (keeper.ring_known)
        keeper.ring = {std::string(reinterpret_cast<const char *>(src), src_len)};
    else
        keeper.ring.clear();
}

}  // namespace

namespace RingReplay {

void Install(TCodecEntries &codec)
{
    keeper.encode = codec.Encode;
    codec.Encode = KeptEncode;
}

void BeginRun(const Ask &ask)
{
    keeper.ask = ask;
    keeper.first_call = true;
    keeper.run_whole = false;
    keeper.run_calls.clear();
}

std::string EndRun()
{
    keeper.ask = nullptr;
    if (!keeper.run_whole)
        return Pack(kSequel, keeper.run_calls);
    return keeper.ring_known ? Pack(kWhole, keeper.ring) : std::string(1, kUnknown);
}

std::string Fold(const std::string &before, const std::string &run)
{
    if (run.empty() || run[0] != kSequel)
        return run.empty() ? std::string(1, kUnknown) : run;
    if (!before.empty() && before[0] != kWhole)
        return std::string(1, kUnknown);
    Calls calls = before.empty() ? FreshRing() : Unpack(before);
    for (std::string &call : Unpack(run))
        calls.push_back(std::move(call));
    return Pack(kWhole, calls);
}

}  // namespace RingReplay
