// The encode and decode batches: the frame around the engine's operations
// that walks the window's file list and keeps the controls switched off
// while it runs.
#include "PackingJobs.h"

#include "BatchTargets.h"
#include "HeldFolder.h"
#include "PackLog.h"
#include "PackNames.h"
#include "PackingEngine.h"

#include <string>
#include <vector>

namespace {

void BeginBatch(PackWindow &window)
{
    // ForEachItem asks the window for its count and texts at every step, so the list must stay as
    // it is until EndBatch.
    window.SetEncodeEnabled(false);
    window.SetDecodeEnabled(false);
    window.SetDropEnabled(false);
    // Progress is reported as the item's index, so three items give a maximum of 2 and steps 0, 1,
    // 2.
    window.SetGauge2Max(window.ItemCount() - 1);
}

void EndBatch(PackWindow &window)
{
    window.RemoveAllItems();
    window.SetGauge2Progress(0);
    window.SetDropEnabled(true);
    window.SetEncodeEnabled(true);
    window.SetDecodeEnabled(true);
    window.SetState(PackLog::kDone);
}

// Copies the texts, so that BatchTargets is given the whole list before the first item runs.
std::vector<std::string> AllItems(const PackWindow &window)
{
    std::vector<std::string> items;
    for (int i = 0; i < window.ItemCount(); i++)
        items.push_back(window.ItemText(i));
    return items;
}

// Runs one item of the list between its selection and the gauge updates.
template <class Job>
void ForEachItem(PackWindow &window, PackingEngine &engine, Job &&job)
{
    for (int i = 0; i < window.ItemCount(); i++) {
        window.SelectItem(i);
        // Set before the job, since the engine's operations work under the index given last.
        engine.BeginItem(i);
        job(window.ItemText(i));
        window.SetGauge1Progress(0);
        window.SetGauge2Progress(i);
        window.ClearSelection();
    }
}

}  // namespace

int CountedEncodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options)
{
    // An empty list returns before the controls, the log or the state text are touched.
    if (window.ItemCount() == 0)
        return 0;
    PackingEngine engine(window, codec, files, options);
    BatchTargets batch(files, AllItems(window));
    // The batch must be joined before the merged file is opened: OpenMergeFile asks whether its
    // target would replace a listed file, and without a batch nothing is refused.
    engine.JoinBatch(batch);
    BeginBatch(window);
    if (window.MergeChecked())
        engine.OpenMergeFile(window.MergeFileName());
    ForEachItem(window, engine, [&](const std::string &item) {
        if (window.MergeChecked())
            engine.EncodeToMerge(item);
        else
            engine.EncodeToFile(item, PackedName(item));
    });
    EndBatch(window);
    if (window.MergeChecked()) {
        // Closing puts the merged file in its target's place, or drops it when it holds no record.
        // A failure here still counts, as Failures is read afterwards.
        engine.CloseMergeFile();
        // Comes last because the checkbox is read anew for each item and again to decide on this
        // closing step.
        window.UncheckMerge();
    }
    return engine.Failures();
}

int CountedDecodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options)
{
    if (window.ItemCount() == 0)
        return 0;
    // A chosen output folder is the same one for the whole batch.
    HeldFolder output_folder(files);
    if (!options.output_folder.empty())
        output_folder.Hold(options.output_folder);
    PackingEngine engine(window, codec, files, options);
    BatchTargets batch(files, AllItems(window));
    engine.JoinBatch(batch);
    BeginBatch(window);
    // DecodeFile returns nothing and only adds to the engine's failure count, so a damaged packed
    // file does not keep the next ones from being unpacked.
    ForEachItem(window, engine, [&](const std::string &item) { engine.DecodeFile(item); });
    EndBatch(window);
    return engine.Failures();
}

// Drops the count, leaving failures to show only in the window's log.
void RunEncodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files)
{
    CountedEncodeBatch(window, codec, files);
}

void RunDecodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files)
{
    CountedDecodeBatch(window, codec, files);
}
