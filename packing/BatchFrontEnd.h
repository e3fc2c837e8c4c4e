// What the encode and decode jobs need of whatever shows a batch: its file
// list, the controls a batch switches off, the two gauges, the log and the
// state text. The window program implements it on its controls, tessel-cli
// on a terminal, and the tests fake it. Texts are in the file system's own
// bytes.
#pragma once

#include <string>

class BatchFrontEnd {
public:
    virtual ~BatchFrontEnd() = default;

    // FileListBox
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual void SelectItem(int index) = 0;
    virtual void ClearSelection() = 0;
    virtual void RemoveAllItems() = 0;

    // BtnDoEncode, BtnDoDecode
    virtual void SetEncodeEnabled(bool enabled) = 0;
    virtual void SetDecodeEnabled(bool enabled) = 0;

    // FileDrag.EnableDrop
    virtual void SetDropEnabled(bool enabled) = 0;

    // MergeCheckBox, EditMergeFileName
    virtual bool MergeChecked() const = 0;
    virtual void UncheckMerge() = 0;
    virtual std::string MergeFileName() const = 0;

    // Gauge1 (per file), Gauge2 (per batch)
    virtual void SetGauge1Max(int value) = 0;
    virtual void SetGauge1Progress(int value) = 0;
    virtual void SetGauge2Max(int value) = 0;
    virtual void SetGauge2Progress(int value) = 0;

    virtual void AddLog(const std::string &text) = 0;

    // A line of a failure: one that tells of a file or record not done, and
    // the lines that go with it (the skip line, the position of a header
    // not found). When a file operation failed, path names the file it was
    // about and error holds the system's reason (an errno value); 0 when
    // there is none. A front end that shows every line alike logs it.
    virtual void AddFailure(const std::string &text, const std::string &path = {}, int error = 0)
    {
        (void)path;
        (void)error;
        AddLog(text);
    }
    virtual void SetState(const std::string &text) = 0;

    // Called on the batch's own thread, about every 50 ms, while a long
    // file operation (a large read or write, the flush before a rename)
    // holds it: a window answers the window system here as it does during
    // the coding. It must change nothing the batch reads. A front end
    // without a screen has nothing to do.
    virtual void KeepResponsive() {}
};
