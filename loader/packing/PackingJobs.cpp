// The encode and decode batches: the frame around the engine's operations
// that walks the window's file list and keeps the controls switched off
// while it runs.
#include "PackingJobs.h"

#include "PackLog.h"
#include "PackNames.h"
#include "PackingEngine.h"

namespace {

void BeginBatch(PackWindow &window)
{
    window.SetEncodeEnabled(false);
    window.SetDecodeEnabled(false);
    window.SetDropEnabled(false);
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

// Runs one item of the list between its selection and the gauge updates.
template <class Job>
void ForEachItem(PackWindow &window, Job &&job)
{
    for (int i = 0; i < window.ItemCount(); i++) {
        window.SelectItem(i);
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
    if (window.ItemCount() == 0)
        return 0;
    PackingEngine engine(window, codec, files, options);
    BeginBatch(window);
    if (window.MergeChecked())
        engine.OpenMergeFile(window.MergeFileName());
    ForEachItem(window, [&](const std::string &item) {
        if (window.MergeChecked())
            engine.EncodeToMerge(item);
        else
            engine.EncodeToFile(item, PackedName(item));
    });
    EndBatch(window);
    if (window.MergeChecked()) {
        engine.CloseMergeFile();
        window.UncheckMerge();
    }
    return engine.Failures();
}

int CountedDecodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options)
{
    if (window.ItemCount() == 0)
        return 0;
    PackingEngine engine(window, codec, files, options);
    BeginBatch(window);
    ForEachItem(window, [&](const std::string &item) { engine.DecodeFile(item); });
    EndBatch(window);
    return engine.Failures();
}

void RunEncodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files)
{
    CountedEncodeBatch(window, codec, files);
}

void RunDecodeBatch(PackWindow &window, const TCodecEntries &codec, FileAccess &files)
{
    CountedDecodeBatch(window, codec, files);
}
