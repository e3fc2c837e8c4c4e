// The main window MForm on Qt: the list of paths to work on, the two job
// buttons, the merge choice, the state box with its gauges, and the status
// bar. What the window does is its logic's (TMFormLogic, shared with the
// Win32 window): the window implements the controls the logic touches on
// its Qt controls, hands each Qt event to the logic's handler, and keeps to
// itself what only Qt needs (placement, captions, the save dialog, redraws).
#pragma once

#include "MFormControls.h"
#include "MFormLogic.h"
#include "WindowPlacement.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class TFileDrag;
class TGauge;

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

class TMForm : public QWidget, public TMFormControls {
    Q_OBJECT

public:
    explicit TMForm(QWidget *parent = nullptr);
    ~TMForm() override;

    void ReplaceSaveDialog(std::unique_ptr<TSaveDialog> dialog);

    // The window's behaviour, the jobs' front end: the command line's paths
    // and start action are given to it.
    TMFormLogic &Logic() { return logic_; }
    const TMFormLogic &Logic() const { return logic_; }

    // TMFormControls
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    void AddItem(const std::string &path) override;
    int SelectedIndex() const override;
    void SelectItem(int index) override;
    void ClearSelection() override;
    void RemoveItem(int index) override;
    void RemoveAllItems() override;
    void SetButtonEnabled(TButtonId button, bool enabled) override;
    void FocusButton(TButtonId button) override;
    bool Checked(TCheckBoxId box) const override;
    void ShowChecked(TCheckBoxId box, bool checked) override;
    void SetMergeFileNameText(const std::string &text) override;
    void SetStateText(const std::string &text) override;
    void ShowGauge(TGaugeId gauge, const TGaugeModel &values) override;
    void SetStatusText(const std::string &text) override;
    void AppendLogLine(const std::string &line) override;
    void SetDropEnabled(bool enabled) override;
    bool DropPaths(const std::vector<std::string> &paths) override;
    void SetCaption(const std::string &caption) override;
    void ShowLogWindow() override;
    void HideLogWindow() override;
    void DockLogWindow(bool match_width) override;
    bool RunSaveDialog(TSaveDialogRequest &request) override;
    void ServeWindowSystem() override;
    void RedrawWhole() override;
    void RedrawChanged() override;
    void PostStartAction() override;
    void EndRun() override;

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
    QPushButton *Button(TButtonId button) const;
    QCheckBox *CheckBox(TCheckBoxId box) const;

    void FormActivate();

    TMFormLogic logic_;
    TCentredPlacement placement_;
    double scale_ = 1.0;
};

// The single main window of the run, or null.
extern TMForm *MForm;
