// The main window MForm: the list of paths to work on, the two job buttons,
// the merge choice, the state box with its gauges, and the status bar. It
// carries out the window operations the packing jobs use, reports through
// AddLog and SetState, and bridges the codec's progress to Gauge1.
#pragma once

#include "BatchFrontEnd.h"
#include "TesselArguments.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class FileAccess;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class TFileDrag;
class TGauge;
struct TCodecEntries;

// The save-file dialog of MergeCheckBoxClick. Tests put a stub in its place.
class TSaveDialog {
public:
    virtual ~TSaveDialog() = default;

    // Runs the dialog modally, starting at FileName. On confirmation FileName
    // holds the chosen full path and the result is true.
    virtual bool Execute(QWidget *parent);

    QString Title;
    QString Filter;  // "description|pattern"
    QString DefaultExt;
    QString FileName;
};

// Qt's file dialog keeps its history (the folders visited, the last one,
// its view) in the user's QtProject.conf, which every Qt program shares.
// Tessel has no settings of its own; this sends the dialog's history to
// Tessel's own folder of the user's configuration, as tessel/QtProject.conf,
// where the next run's dialog reads it. Called once, before any dialog.
void KeepDialogHistoryInOwnFolder();

class TMForm : public QWidget, public BatchFrontEnd {
    Q_OBJECT

public:
    explicit TMForm(QWidget *parent = nullptr);
    ~TMForm() override;

    // Paths named on the command line, taken like a drop after the start-up report.
    void SetOpenWithPaths(std::vector<std::string> paths);
    // The batch to run on those paths once they are listed, if any.
    void SetStartAction(TStartAction action);
    void ReplaceSaveDialog(std::unique_ptr<TSaveDialog> dialog);

    // Moves Gauge1 to the codec's progress count and, when anything the
    // window shows changed since the last time, brings the window up to date
    // on the screen at once; while a batch runs, both windows are drawn
    // whole again, and the window system's events other than user input are
    // served, at least every WholeRedrawInterval milliseconds.
    void UpdateProgress();

    static constexpr int WholeRedrawInterval = 100;
    // How long start-up waits after the window is shown for its first activation.
    static constexpr int ActivationWait = 200;

    // BatchFrontEnd
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void RemoveAllItems() override;
    void SetEncodeEnabled(bool enabled) override;
    void SetDecodeEnabled(bool enabled) override;
    void SetDropEnabled(bool enabled) override;
    bool MergeChecked() const override;
    void UncheckMerge() override;
    std::string MergeFileName() const override;
    void SetGauge1Max(int value) override;
    void SetGauge1Progress(int value) override;
    void SetGauge2Max(int value) override;
    void SetGauge2Progress(int value) override;
    void AddLog(const std::string &text) override;
    void SetState(const std::string &text) override;
    void KeepResponsive() override;

    // Components, in the order of their declaration.
    TFileDrag *FileDrag;
    QListWidget *FileListBox;
    QPushButton *BtnDoEncode;
    QCheckBox *LogCheckBox;
    QPushButton *BtnDoDecode;
    QCheckBox *MergeCheckBox;
    QLineEdit *EditMergeFileName;
    QGroupBox *GroupBox;
    TGauge *Gauge2;
    TGauge *Gauge1;
    QLabel *StateText;
    QStatusBar *StatusBar;
    std::unique_ptr<TSaveDialog> SaveDialog;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    int Scaled(int design_pixels) const;
    QRect ScaledRect(int left, int top, int width, int height) const;
    void WidenForCaptions();
    void MarkShownChanged() { shown_changed_ = true; }

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void ReportCodecReady();
    void ReportCodecMissing();
    void DockLogWindow(bool match_width);
    void RunStartAction();
    using BatchRun = void (*)(BatchFrontEnd &, const TCodecEntries &, FileAccess &);
    void RunBatch(QPushButton *button, BatchRun batch);
    void KeepWindowsDrawn();

    void BtnDoEncodeClick();
    void BtnDoDecodeClick();
    void LogCheckBoxClick();
    void MergeCheckBoxClick();
    void FileListBoxKeyDown(int key);
    void FormMouseMove();
    void FileDragDrop(TFileDrag *sender);

    bool FirstActivation = false;
    TCentredPlacement placement_;
    bool batch_running_ = false;
    bool close_after_batch_ = false;  // the window manager asked meanwhile
    TWindowSystemService window_system_;
    QElapsedTimer since_whole_redraw_;
    bool shown_changed_ = false;
    double scale_ = 1.0;
    std::string merge_file_name_;
    std::vector<std::string> open_with_paths_;
    TStartAction start_action_ = TStartAction::None;
};

// The single main window of the run, or null.
extern TMForm *MForm;

// Registered with the codec library: hands each progress report to MForm.
extern "C" void ProgressCallback(void);

// The about banner's four lines, each ending in a carriage return.
std::string AboutBanner();
