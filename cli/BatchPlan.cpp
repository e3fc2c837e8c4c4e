#include "BatchPlan.h"

#include "BatchInteraction.h"
#include "NameRefusals.h"
#include "PackNames.h"
#include "PackingJobs.h"
#include "PathFacts.h"
#include "RecordWalk.h"
#include "RingDependence.h"
#include "StreamBounds.h"

#include <cstdint>

namespace {

// Enough of a stream for Decode to have written ring positions 4078 to 4095:
// the prefix, and 18 items of at most two bytes with their three flag bytes.
constexpr size_t kStreamStart = 64;

// True when the engine will certainly read the file whole and hand the codec
// at least kSelfContainedInput bytes of it: none of the refusals it makes
// before coding applies. A file refused before coding leaves the ring as
// the call before it left it, for the short files after it.
bool EncodesOnItsOwn(const std::string &input, const BatchOptions &options)
{
    PathFacts facts;
    if (!InputNameRefusal(input).empty() || !FactsOfPath(input, true, facts) ||
        !facts.regular || facts.size < kSelfContainedInput || facts.size > kLargestInput)
        return false;
    if (options.keep_existing && FactsOfPath(PackedName(input), false, facts))
        return false;
    return ReadableByThisProcess(input);
}

std::vector<FileRun> OneRunEach(size_t count)
{
    std::vector<FileRun> runs;
    for (size_t i = 0; i < count; i++)
        runs.push_back({i, i + 1});
    return runs;
}

std::string TargetOf(const std::string &packed, const std::string &name, const BatchOptions &options)
{
    if (options.output_folder.empty())
        return OutputPath(packed, name);
    const std::string &folder = options.output_folder;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

struct RecordTarget {
    size_t owner;
    std::string path;
};

// Collects the targets of the packed file's records, as far as the records
// can be walked, and counts them into plan; false when a payload could read
// the ring of earlier calls.
bool CollectRecordTargets(size_t owner, const std::string &packed, const BatchOptions &options,
                          std::vector<RecordTarget> &targets, DecodePlan &plan)
{
    RecordWalk walk(SystemFileAccess());
    if (!walk.Open(packed))
        return true;
    TPackHeader header{};
    std::string start;
    while (walk.NextHeader(header) == WalkStep::Ready) {
        targets.push_back({owner, TargetOf(packed, walk.Name(), options)});
        if (walk.SkimPayload(header, start, kStreamStart) != WalkStep::Ready)
            break;
        const auto *stream = reinterpret_cast<const uint8_t *>(start.data());
        if (header.Compressed != 0 && StreamReadsEarlierRing(stream, start.size()))
            return false;
        plan.records++;
        bool declares = header.Compressed != 0 && start.size() >= kStreamPrefixSize;
        plan.unpacked_bytes += declares ? DeclaredSize(stream) : static_cast<uint64_t>(header.PayloadSize);
        if (walk.AtEnd())
            break;
    }
    return true;
}

}  // namespace

std::vector<FileRun> PlanEncodeRuns(const std::vector<std::string> &files, const BatchOptions &options)
{
    BatchInteraction interaction;
    for (size_t i = 0; i < files.size(); i++)
        interaction.AddInput(i, files[i]);
    std::vector<FileRun> runs;
    for (size_t i = 0; i < files.size(); i++) {
        interaction.AddTarget(i, PackedName(files[i]));
        if (runs.empty() || EncodesOnItsOwn(files[i], options))
            runs.push_back({i, i + 1});
        else
            runs.back().end = i + 1;
    }
    return interaction.Found() ? std::vector<FileRun>() : runs;
}

DecodePlan PlanDecodeRuns(const std::vector<std::string> &files, const BatchOptions &options,
                          uint64_t smallest_average_record)
{
    DecodePlan plan;
    std::vector<RecordTarget> targets;
    for (size_t i = 0; i < files.size(); i++)
        if (!CollectRecordTargets(i, files[i], options, targets, plan))
            return plan;
    if (plan.unpacked_bytes < plan.records * smallest_average_record)
        return plan;
    BatchInteraction interaction;
    for (size_t i = 0; i < files.size(); i++)
        interaction.AddInput(i, files[i]);
    for (const RecordTarget &target : targets)
        interaction.AddTarget(target.owner, target.path);
    if (!interaction.Found())
        plan.runs = OneRunEach(files.size());
    return plan;
}
