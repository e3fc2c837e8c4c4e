#include "MFormLogic.h"

#include "LZSSDLL.h"
#include "LogLines.h"
#include "PackingJobs.h"

TMFormLogic *MFormLogic = nullptr;

extern "C" void ProgressCallback(void)
{
    if (MFormLogic)
        MFormLogic->UpdateProgress();
}

std::string AboutBanner()
{
#ifdef _WIN32
    const char *desktop = "Windows";
#else
    const char *desktop = "Linux";
#endif
    return std::string("Tessel - LZSS file packer for the ") + desktop + " desktop\r"
           "Made by the Tessel developers\r" +
           std::string(45, '=') + "\r"
           "\r";
}

namespace {

constexpr int kDeleteKey = 46;

bool Elapsed(std::chrono::steady_clock::time_point since, int milliseconds)
{
    return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(milliseconds);
}

}  // namespace

TMFormLogic::TMFormLogic(TMFormControls &controls, FileAccess &files) : controls_(controls), files_(files)
{
    if (!MFormLogic)
        MFormLogic = this;
}

TMFormLogic::~TMFormLogic()
{
    if (MFormLogic == this)
        MFormLogic = nullptr;
}

void TMFormLogic::SetOpenWithPaths(std::vector<std::string> paths)
{
    open_with_paths_ = std::move(paths);
}

void TMFormLogic::SetStartAction(TStartAction action)
{
    start_action_ = action;
}

// ---- start-up -------------------------------------------------------------

void TMFormLogic::FormCreate()
{
    FirstActivation = true;
    // Both toolkits paint their windows through a back buffer of their own.
}

void TMFormLogic::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;

    controls_.DockLogWindow(true);
    AddLog(AboutBanner());
    if (LoadCodec())
        ReportCodecReady();
    else
        ReportCodecMissing();

    std::vector<std::string> paths = std::move(open_with_paths_);
    open_with_paths_.clear();
    if (paths.empty() || !controls_.DropPaths(paths))
        return;
    // The batch runs from the message loop, once the activation is over
    // and the window is drawn.
    if (start_action_ != TStartAction::None)
        controls_.PostStartAction();
}

// --unpack and --pack: the files' batch, one packed file each, with the log
// window showing how it went.
void TMFormLogic::RunStartAction()
{
    const TStartAction action = start_action_;
    start_action_ = TStartAction::None;
    SetChecked(TCheckBoxId::Log, true);
    if (action == TStartAction::Pack) {
        SetChecked(TCheckBoxId::Merge, false);
        BtnDoEncodeClick();
    } else if (action == TStartAction::Unpack) {
        BtnDoDecodeClick();
    }
}

void TMFormLogic::ReportCodecReady()
{
    CodecEntries.RegisterProgressEvent(ProgressCallback);
    AddLog("LZSS.DLL ready");
    AddLog(std::string("Library initial code = ") + CodecEntries.GetDLLinfo());
    AddLog(std::string("Library version = ") + CodecEntries.GetDLLversion());
    AddLog("Library functions :");
    AddLog(CodecEntries.GetFunctionList());
    AddLog("= READY =");
    controls_.SetCaption(std::string("Tessel v1.2b (") + CodecEntries.GetDLLinfo() + " version" +
                         CodecEntries.GetDLLversion() + ")");
}

void TMFormLogic::ReportCodecMissing()
{
    SetChecked(TCheckBoxId::Log, true);
    AddLog("Error: Can not load LZSS.DLL file. ");
    SetEncodeEnabled(false);
    SetDecodeEnabled(false);
    SetDropEnabled(false);
    AddLog("Need LZSS.DLL for encode/decode file.");
    AddLog("recommanded DLL version = 1.3.5");
}

void TMFormLogic::FormDestroy()
{
    FreeCodec();
}

// ---- the batch's frame ----------------------------------------------------

void TMFormLogic::BtnDoEncodeClick()
{
    RunBatch(TButtonId::DoEncode, RunEncodeBatch);
}

void TMFormLogic::BtnDoDecodeClick()
{
    RunBatch(TButtonId::DoDecode, RunDecodeBatch);
}

void TMFormLogic::RunBatch(TButtonId button, BatchRun batch)
{
    if (batch_running_)
        return;
    batch_running_ = true;
    last_whole_redraw_ = last_served_ = std::chrono::steady_clock::now();
    batch(*this, CodecEntries, files_);
    batch_running_ = false;
    // Disabled for the batch, the button lost the focus to the next control
    // in the tab order; a Space would then toggle a check box.
    controls_.FocusButton(button);
    if (close_after_batch_) {
        close_after_batch_ = false;
        controls_.EndRun();
    }
}

void TMFormLogic::CloseQuery()
{
    // A close asked for while a batch runs is carried out once it has
    // ended: nothing it writes is cut short.
    if (batch_running_) {
        close_after_batch_ = true;
        return;
    }
    controls_.EndRun();
}

// ---- progress -------------------------------------------------------------

void TMFormLogic::UpdateProgress()
{
    SetGauge1Progress(CodecEntries.GetProgressCount());
    KeepWindowsDrawn();
    if (!shown_changed_)
        return;
    shown_changed_ = false;
    // The message loop is held by the running job, so what changed is
    // drawn here and now.
    controls_.RedrawChanged();
}

// While a batch holds the message loop, the window manager would take the
// program for hung, and the windows would never learn that another window
// uncovered a part of them. Now and then the window system's events are
// served and both windows are drawn whole again; on every progress report
// it would cost more than the coding.
void TMFormLogic::KeepWindowsDrawn()
{
    if (!batch_running_)
        return;
    if (Elapsed(last_served_, ServeInterval)) {
        last_served_ = std::chrono::steady_clock::now();
        controls_.ServeWindowSystem();
    }
    if (!Elapsed(last_whole_redraw_, WholeRedrawInterval))
        return;
    last_whole_redraw_ = std::chrono::steady_clock::now();
    shown_changed_ = false;
    controls_.RedrawWhole();
}

// Long file work of the batch calls here as the coding calls UpdateProgress.
void TMFormLogic::KeepResponsive()
{
    KeepWindowsDrawn();
}

// ---- reporting ------------------------------------------------------------

void TMFormLogic::AddLog(const std::string &text)
{
    for (const std::string &line : LogLines(text))
        controls_.AppendLogLine(line);
    controls_.SetStatusText(text);
    MarkShownChanged();
    KeepWindowsDrawn();
}

void TMFormLogic::SetState(const std::string &text)
{
    controls_.SetStateText(text);
    KeepWindowsDrawn();
}

// ---- handlers -------------------------------------------------------------

void TMFormLogic::SetChecked(TCheckBoxId box, bool checked)
{
    if (controls_.Checked(box) == checked)
        return;
    controls_.ShowChecked(box, checked);
    MarkShownChanged();
    if (box == TCheckBoxId::Log)
        LogCheckBoxClick();
    else
        MergeCheckBoxClick();
}

void TMFormLogic::LogCheckBoxClick()
{
    if (controls_.Checked(TCheckBoxId::Log))
        controls_.ShowLogWindow();
    else
        controls_.HideLogWindow();
}

void TMFormLogic::MergeCheckBoxClick()
{
    if (!controls_.Checked(TCheckBoxId::Merge))
        return;
    TSaveDialogRequest request;
    request.Title = "Save to (Merged file : LMF)";
    request.Filter = "LZSS Merged File (LMF)|*.lmf";
    request.DefaultExt = "lmf";
    request.FileName = last_dialog_name_;
    if (!controls_.RunSaveDialog(request))
        return;
    last_dialog_name_ = request.FileName;
    merge_file_name_ = request.FileName;
    controls_.SetMergeFileNameText(merge_file_name_);
}

void TMFormLogic::FileListBoxKeyDown(int key)
{
    if (key != kDeleteKey || controls_.ItemCount() == 0)
        return;
    const int selected = controls_.SelectedIndex();
    if (selected < 0)
        return;
    controls_.RemoveItem(selected);
}

void TMFormLogic::FormMouseMove()
{
    controls_.DockLogWindow(false);
}

void TMFormLogic::FileDragDrop(const std::vector<std::string> &files)
{
    for (const std::string &path : files) {
        controls_.AddItem(path);
        AddLog("ADD_" + path);
    }
}

// ---- window operations of the jobs ---------------------------------------

int TMFormLogic::ItemCount() const
{
    return controls_.ItemCount();
}

std::string TMFormLogic::ItemText(int index) const
{
    return controls_.ItemText(index);
}

void TMFormLogic::SelectItem(int index)
{
    controls_.SelectItem(index);
    MarkShownChanged();
}

void TMFormLogic::ClearSelection()
{
    controls_.ClearSelection();
    MarkShownChanged();
}

void TMFormLogic::RemoveAllItems()
{
    controls_.RemoveAllItems();
    MarkShownChanged();
}

void TMFormLogic::SetEncodeEnabled(bool enabled)
{
    controls_.SetButtonEnabled(TButtonId::DoEncode, enabled);
    MarkShownChanged();
}

void TMFormLogic::SetDecodeEnabled(bool enabled)
{
    controls_.SetButtonEnabled(TButtonId::DoDecode, enabled);
    MarkShownChanged();
}

void TMFormLogic::SetDropEnabled(bool enabled)
{
    controls_.SetDropEnabled(enabled);
}

bool TMFormLogic::MergeChecked() const
{
    return controls_.Checked(TCheckBoxId::Merge);
}

void TMFormLogic::UncheckMerge()
{
    SetChecked(TCheckBoxId::Merge, false);
}

void TMFormLogic::ChangeGauge(TGaugeId gauge, bool shown_changed)
{
    if (!shown_changed)
        return;
    controls_.ShowGauge(gauge, gauge == TGaugeId::Gauge1 ? gauge1_ : gauge2_);
    MarkShownChanged();
}

void TMFormLogic::SetGauge1Max(int value)
{
    ChangeGauge(TGaugeId::Gauge1, gauge1_.SetMaxValue(value));
}

void TMFormLogic::SetGauge1Progress(int value)
{
    ChangeGauge(TGaugeId::Gauge1, gauge1_.SetProgress(value));
}

void TMFormLogic::SetGauge2Max(int value)
{
    ChangeGauge(TGaugeId::Gauge2, gauge2_.SetMaxValue(value));
}

void TMFormLogic::SetGauge2Progress(int value)
{
    ChangeGauge(TGaugeId::Gauge2, gauge2_.SetProgress(value));
}
