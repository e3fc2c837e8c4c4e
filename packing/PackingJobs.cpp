// The encode and decode batches: the frame around the engine's operations
// that walks the front end's file list and keeps the controls switched off
// while it runs.
#include "PackingJobs.h"

#include "BatchTargets.h"
#include "HeldFolder.h"
#include "PackLog.h"
#include "PackNames.h"
#include "PackingEngine.h"

#include <new>
#include <string>
#include <vector>

namespace {

void BeginBatch(BatchFrontEnd &front_end)
{
    front_end.SetEncodeEnabled(false);
    front_end.SetDecodeEnabled(false);
    front_end.SetDropEnabled(false);
    front_end.SetGauge2Max(front_end.ItemCount() - 1);
}

void EndBatch(BatchFrontEnd &front_end)
{
    front_end.RemoveAllItems();
    front_end.SetGauge2Progress(0);
    front_end.SetDropEnabled(true);
    front_end.SetEncodeEnabled(true);
    front_end.SetDecodeEnabled(true);
    front_end.SetState(PackLog::kDone);
}

std::vector<std::string> AllItems(const BatchFrontEnd &front_end)
{
    std::vector<std::string> items;
    for (int i = 0; i < front_end.ItemCount(); i++)
        items.push_back(front_end.ItemText(i));
    return items;
}

// Runs one item of the list between its selection and the gauge updates.
// Memory that runs out where nothing can do without it fails that item
// alone: the batch goes on with the next.
template <class Job>
void ForEachItem(BatchFrontEnd &front_end, PackingEngine &engine, Job &&job)
{
    for (int i = 0; i < front_end.ItemCount(); i++) {
        front_end.SelectItem(i);
        engine.BeginItem(i);
        const std::string item = front_end.ItemText(i);
        try {
            job(item);
        } catch (const std::bad_alloc &) {
            engine.FailForWantOfMemory(item);
        }
        front_end.SetGauge1Progress(0);
        front_end.SetGauge2Progress(i);
        front_end.ClearSelection();
    }
}

}  // namespace

int CountedEncodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options)
{
    if (front_end.ItemCount() == 0)
        return 0;
    PackingEngine engine(front_end, codec, files, options);
    BatchTargets batch(files, AllItems(front_end));
    engine.JoinBatch(batch);
    BeginBatch(front_end);
    if (front_end.MergeChecked())
        engine.OpenMergeFile(front_end.MergeFileName());
    ForEachItem(front_end, engine, [&](const std::string &item) {
        if (front_end.MergeChecked())
            engine.EncodeToMerge(item);
        else
            engine.EncodeToFile(item, PackedName(item));
    });
    EndBatch(front_end);
    if (front_end.MergeChecked()) {
        engine.CloseMergeFile();
        front_end.UncheckMerge();
    }
    return engine.Failures();
}

int CountedDecodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options)
{
    if (front_end.ItemCount() == 0)
        return 0;
    // A chosen output folder is the same one for the whole batch.
    HeldFolder output_folder(files);
    if (!options.output_folder.empty())
        output_folder.Hold(options.output_folder);
    PackingEngine engine(front_end, codec, files, options);
    BatchTargets batch(files, AllItems(front_end));
    engine.JoinBatch(batch);
    BeginBatch(front_end);
    ForEachItem(front_end, engine, [&](const std::string &item) { engine.DecodeFile(item); });
    engine.ReportNamesNotFound();
    EndBatch(front_end);
    return engine.Failures();
}

void RunEncodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files)
{
    CountedEncodeBatch(front_end, codec, files);
}

void RunDecodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files)
{
    CountedDecodeBatch(front_end, codec, files);
}
