#include "Unit1.h"

#include "CaptionFit.h"
#include "LZSSDLL.h"
#include "PackLog.h"
#include "PackingJobs.h"
#include "TGauge.h"
#include "Unit2.h"
#include "WindowPlacement.h"
#include "filedrag.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>

TMForm *MForm = nullptr;

extern "C" void ProgressCallback(void)
{
    if (MForm)
        MForm->UpdateProgress();
}

std::string AboutBanner()
{
    return "Tessel - LZSS file packer for the Linux desktop\r"
           "Made by the Tessel developers\r" +
           std::string(45, '=') + "\r"
           "\r";
}

static QString FromBytes(const std::string &bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

static std::string ToBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool TSaveDialog::Execute(QWidget *parent)
{
    // "description|pattern" becomes Qt's "description (pattern)".
    const QStringList parts = Filter.split(QLatin1Char('|'));
    const QString name_filter =
        parts.size() == 2 ? parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')') : Filter;

    QFileDialog dialog(parent, Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Picking a file that exists asks nothing: it is replaced by the merged
    // file only when a batch has written it in full.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(name_filter);
    dialog.setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

void KeepDialogHistoryInOwnFolder()
{
    // Qt's dialog opens its settings as organisation "QtProject" in the
    // user scope; the user scope's folder is what can be moved.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tessel");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

namespace {

// Draws a FileListBox item: the window or highlight colour behind, the text
// on one line 2 pixels in, ampersands as themselves, and the focus rectangle.
constexpr int kTextIndent = 2;

class FileListItemDelegate : public QStyledItemDelegate {
public:
    FileListItemDelegate(int item_height, QObject *parent)
        : QStyledItemDelegate(parent), item_height_(item_height)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = selected ? palette.highlight().color() : palette.base().color();
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : nullptr;
            if (style)
                style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }

    // As wide as the text: the list then needs a horizontal scroll bar only
    // for a path wider than itself, and still draws each item across its
    // whole width.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int text_width = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        return QSize(kTextIndent + text_width + kTextIndent, item_height_);
    }

private:
    int item_height_;
};

constexpr int kPathRole = Qt::UserRole;
constexpr int kClientWidth = 409;
constexpr int kClientHeight = 233;

}  // namespace

TMForm::TMForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      placement_(this, [this] { DockLogWindow(true); })
{
    const QScreen *screen = this->screen();
    if (screen && screen->logicalDotsPerInchY() > 0)
        scale_ = screen->logicalDotsPerInchY() / 96.0;

    setFont(DesignFont(Scaled(11)));
    setFixedSize(ScaledRect(0, 0, kClientWidth, kClientHeight).size());
    setMouseTracking(true);
    CreateControls();
    SetTabOrder();
    ConnectHandlers();

    if (!MForm)
        MForm = this;
    FormCreate();
}

TMForm::~TMForm()
{
    FormDestroy();
    // The drop target lets go of this window while it is still whole.
    delete FileDrag;
    FileDrag = nullptr;
    if (MForm == this)
        MForm = nullptr;
}

int TMForm::Scaled(int design_pixels) const
{
    return qRound(design_pixels * scale_);
}

// A rectangle of the 96 dpi layout at this screen's scale. Its edges are
// scaled, not its size, so that controls that meet or share a pixel row
// in the layout still do.
QRect TMForm::ScaledRect(int left, int top, int width, int height) const
{
    return QRect(QPoint(Scaled(left), Scaled(top)), QPoint(Scaled(left + width) - 1, Scaled(top + height) - 1));
}

void TMForm::CreateControls()
{
    FileDrag = new TFileDrag(this);

    FileListBox = new QListWidget(this);
    FileListBox->setGeometry(ScaledRect(8, 8, 393, 121));
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox->setUniformItemSizes(true);
    FileListBox->setItemDelegate(new FileListItemDelegate(Scaled(16), FileListBox));

    BtnDoEncode = new QPushButton(QStringLiteral("Do Encode"), this);
    BtnDoEncode->setGeometry(ScaledRect(8, 136, 121, 25));

    LogCheckBox = new QCheckBox(QStringLiteral("View log. messages."), this);
    LogCheckBox->setGeometry(ScaledRect(136, 168, 121, 17));

    BtnDoDecode = new QPushButton(QStringLiteral("Do Decode"), this);
    BtnDoDecode->setGeometry(ScaledRect(136, 136, 113, 25));

    MergeCheckBox = new QCheckBox(QStringLiteral("Merge as one file."), this);
    MergeCheckBox->setGeometry(ScaledRect(8, 168, 121, 17));

    merge_file_name_ = "NO FILE";
    EditMergeFileName = new QLineEdit(FromBytes(merge_file_name_), this);
    EditMergeFileName->setGeometry(ScaledRect(8, 188, 249, 21));
    EditMergeFileName->setReadOnly(true);
    QPalette edit_palette = EditMergeFileName->palette();
    edit_palette.setColor(QPalette::Base, edit_palette.color(QPalette::Button));
    EditMergeFileName->setPalette(edit_palette);

    GroupBox = new QGroupBox(QStringLiteral("State"), this);
    GroupBox->setGeometry(ScaledRect(264, 136, 137, 73));

    // Created bottom-up so that StateText lies over Gauge1 and Gauge1 over Gauge2.
    Gauge2 = new TGauge(GroupBox);
    Gauge2->setGeometry(ScaledRect(8, 48, 121, 17));
    Gauge2->SetForeColor(QColor(0, 128, 0));

    Gauge1 = new TGauge(GroupBox);
    Gauge1->setGeometry(ScaledRect(8, 32, 121, 17));
    Gauge1->SetForeColor(QColor(0, 0, 128));

    StateText = new QLabel(QStringLiteral("- Welcome -"), GroupBox);
    StateText->setGeometry(ScaledRect(8, 16, 121, 17));
    StateText->setAlignment(Qt::AlignCenter);
    StateText->setTextFormat(Qt::PlainText);
    StateText->setFrameStyle(QFrame::Box | QFrame::Plain);
    StateText->setAutoFillBackground(true);
    QPalette state_palette = StateText->palette();
    state_palette.setColor(QPalette::Window, Qt::white);
    StateText->setPalette(state_palette);

    StatusBar = new QStatusBar(this);
    StatusBar->setGeometry(ScaledRect(0, 214, kClientWidth, 19));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFont(QFont());

    // Drops over any control reach the window, as they do over the bare form.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAcceptDrops(false);

    SaveDialog = std::make_unique<TSaveDialog>();
    WidenForCaptions();
}

// The layout was drawn up for a narrower font than the desktop's: each
// column of controls, and the window with it, grows by what the widest
// caption in it lacks, the rows and the order staying as they were.
void TMForm::WidenForCaptions()
{
    const int first = std::max(MissingWidth(BtnDoEncode, BtnDoEncode->text()),
                               MissingWidth(MergeCheckBox, MergeCheckBox->text()));
    const int second = std::max(MissingWidth(BtnDoDecode, BtnDoDecode->text()),
                                MissingWidth(LogCheckBox, LogCheckBox->text()));
    // The state box holds every state text a batch sets, and a full gauge's "100%".
    int state = MissingWidth(Gauge1, QStringLiteral("100%"));
    for (const QString &text : {StateText->text(), QString(PackLog::kFileOpen), QString(PackLog::kEncoding),
                                QString(PackLog::kDecoding), QString(PackLog::kFileWriting),
                                QString(PackLog::kFileWritingMerge), QString(PackLog::kDone)})
        state = std::max(state, MissingWidth(StateText, text));

    auto widen = [](QWidget *control, int shift, int extra) {
        control->setGeometry(control->x() + shift, control->y(), control->width() + extra, control->height());
    };
    widen(BtnDoEncode, 0, first);
    widen(MergeCheckBox, 0, first);
    widen(BtnDoDecode, first, second);
    widen(LogCheckBox, first, second);
    widen(EditMergeFileName, 0, first + second);
    widen(GroupBox, first + second, state);
    for (QWidget *control : std::initializer_list<QWidget *>{StateText, Gauge1, Gauge2})
        widen(control, 0, state);
    const int all = first + second + state;
    widen(FileListBox, 0, all);
    widen(StatusBar, 0, all);
    setFixedSize(width() + all, height());
}

void TMForm::SetTabOrder()
{
    setTabOrder(FileListBox, BtnDoEncode);
    setTabOrder(BtnDoEncode, LogCheckBox);
    setTabOrder(LogCheckBox, BtnDoDecode);
    setTabOrder(BtnDoDecode, MergeCheckBox);
    setTabOrder(MergeCheckBox, EditMergeFileName);
}

void TMForm::ConnectHandlers()
{
    connect(BtnDoEncode, &QPushButton::clicked, this, &TMForm::BtnDoEncodeClick);
    connect(BtnDoDecode, &QPushButton::clicked, this, &TMForm::BtnDoDecodeClick);
    connect(LogCheckBox, &QCheckBox::toggled, this, &TMForm::LogCheckBoxClick);
    connect(MergeCheckBox, &QCheckBox::toggled, this, &TMForm::MergeCheckBoxClick);
    connect(Gauge1, &TGauge::ShownChanged, this, &TMForm::MarkShownChanged);
    connect(Gauge2, &TGauge::ShownChanged, this, &TMForm::MarkShownChanged);
    FileListBox->installEventFilter(this);
    FileDrag->OnDrop = [this](TFileDrag *sender) { FileDragDrop(sender); };
}

void TMForm::SetOpenWithPaths(std::vector<std::string> paths)
{
    open_with_paths_ = std::move(paths);
}

void TMForm::SetStartAction(TStartAction action)
{
    start_action_ = action;
}

void TMForm::ReplaceSaveDialog(std::unique_ptr<TSaveDialog> dialog)
{
    SaveDialog = std::move(dialog);
}

// ---- start-up -------------------------------------------------------------

void TMForm::FormCreate()
{
    FirstActivation = true;
    // Children draw into the window's back buffer; Qt widgets always paint
    // off screen first, so nothing more is needed for DoubleBuffered.
}

void TMForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!placement_.CentreFirstShow())
        return;
    // Without a window manager, or when the desktop keeps a program started
    // from a terminal from taking the focus, no activation comes until the
    // user clicks the window; start-up must not wait for that.
    QTimer::singleShot(ActivationWait, this, &TMForm::FormActivate);
}

bool TMForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TMForm::closeEvent(QCloseEvent *event)
{
    // A close asked for while a batch runs is carried out once it has
    // ended: nothing it writes is cut short.
    if (batch_running_) {
        close_after_batch_ = true;
        event->ignore();
        return;
    }
    // The run ends here: the message loop is told to end (the log window
    // refuses every close, so it could not end the loop by closing). The
    // close itself is refused: accepted, it would destroy the window's
    // surface at once, and under Wayland Qt 6.4 then still paints updates
    // and exposes queued before it into the surface that is gone, or has
    // its frame-event thread dispatch to it, and crashes. For the same
    // reason the windows are hidden only on other window systems; under
    // Wayland they go with the program a moment later. The loop is ended
    // by exit(), not quit(): quit() asks every window to close once more,
    // and these windows refuse.
    event->ignore();
    if (!OnWayland()) {
        if (LForm)
            LForm->hide();
        hide();
    }
    QCoreApplication::exit(0);
}

void TMForm::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;

    // Framing leaves the client area where it was, so the frame may now sit
    // below the centre.
    DockLogWindow(true);
    placement_.FollowFraming();
    AddLog(AboutBanner());
    if (LoadCodec())
        ReportCodecReady();
    else
        ReportCodecMissing();

    std::vector<std::string> paths = std::move(open_with_paths_);
    open_with_paths_.clear();
    if (paths.empty() || !FileDrag->DropPaths(paths))
        return;
    // The batch runs from the message loop, once the activation is over
    // and the window is drawn.
    if (start_action_ != TStartAction::None)
        QTimer::singleShot(0, this, &TMForm::RunStartAction);
}

// --unpack and --pack: the files' batch, one packed file each, with the log
// window showing how it went.
void TMForm::RunStartAction()
{
    const TStartAction action = start_action_;
    start_action_ = TStartAction::None;
    LogCheckBox->setChecked(true);
    if (action == TStartAction::Pack) {
        MergeCheckBox->setChecked(false);
        BtnDoEncode->click();
    } else if (action == TStartAction::Unpack) {
        BtnDoDecode->click();
    }
}

void TMForm::ReportCodecReady()
{
    CodecEntries.RegisterProgressEvent(ProgressCallback);
    AddLog("LZSS.DLL ready");
    AddLog(std::string("Library initial code = ") + CodecEntries.GetDLLinfo());
    AddLog(std::string("Library version = ") + CodecEntries.GetDLLversion());
    AddLog("Library functions :");
    AddLog(CodecEntries.GetFunctionList());
    AddLog("= READY =");
    setWindowTitle(QStringLiteral("Tessel v1.2b (") + QString::fromLocal8Bit(CodecEntries.GetDLLinfo()) +
                   QStringLiteral(" version") + QString::fromLocal8Bit(CodecEntries.GetDLLversion()) +
                   QStringLiteral(")"));
}

void TMForm::ReportCodecMissing()
{
    LogCheckBox->setChecked(true);
    AddLog("Error: Can not load LZSS.DLL file. ");
    BtnDoEncode->setEnabled(false);
    BtnDoDecode->setEnabled(false);
    FileDrag->SetEnableDrop(false);
    AddLog("Need LZSS.DLL for encode/decode file.");
    AddLog("recommanded DLL version = 1.3.5");
}

void TMForm::FormDestroy()
{
    FreeCodec();
}

// Hangs the log window directly under this window's frame, left edges aligned.
void TMForm::DockLogWindow(bool match_width)
{
    if (LForm)
        HangUnder(this, LForm, match_width);
}

// ---- progress -------------------------------------------------------------

void TMForm::UpdateProgress()
{
    Gauge1->SetProgress(CodecEntries.GetProgressCount());
    KeepWindowsDrawn();
    if (!shown_changed_)
        return;
    shown_changed_ = false;
    // The message loop is held by the running job, so the window's pending
    // update is carried out here and now: every control whose look changed
    // is redrawn and the window reaches the screen; nothing else is drawn.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

// Repaints the window and, on an X server, puts all of it on the screen.
// A repaint alone brings only what it painted to the screen, and Qt leaves
// out the controls that cover their own ground (the list, the state text,
// the gauges): whatever lies on the X server's screen over them would stay
// there. A Wayland compositor keeps the window's last picture itself, and
// Qt's Wayland back buffer must not be flushed from outside its painting.
static void RedrawWhole(QWidget *window)
{
    window->repaint();
    QBackingStore *back_buffer = window->backingStore();
    if (OnXServer() && back_buffer && window->windowHandle() && window->windowHandle()->isExposed())
        back_buffer->flush(QRegion(window->rect()), window->windowHandle());
}

// While a batch holds the message loop, the window manager would take the
// program for hung, and the windows would never learn that another window
// uncovered a part of them. Now and then the window system's events are
// served (expose events bring uncovered parts back from the windows' back
// buffers) and both windows are drawn whole again; on every progress report
// it would cost more than the coding.
void TMForm::KeepWindowsDrawn()
{
    if (!batch_running_)
        return;
    window_system_.ServeIfDue();
    if (since_whole_redraw_.elapsed() < WholeRedrawInterval)
        return;
    since_whole_redraw_.start();
    shown_changed_ = false;
    RedrawWhole(this);
    if (LForm && LForm->isVisible())
        RedrawWhole(LForm);
}

// Long file work of the batch calls here as the coding calls UpdateProgress.
void TMForm::KeepResponsive()
{
    KeepWindowsDrawn();
}

// ---- reporting ------------------------------------------------------------

void TMForm::AddLog(const std::string &text)
{
    const QString line = FromBytes(text);
    if (LForm)
        LForm->AddLine(line);
    StatusBar->showMessage(line);
    MarkShownChanged();
    KeepWindowsDrawn();
}

void TMForm::SetState(const std::string &text)
{
    StateText->setText(FromBytes(text));
    StateText->repaint();
    KeepWindowsDrawn();
}

// ---- handlers -------------------------------------------------------------

void TMForm::BtnDoEncodeClick()
{
    RunBatch(BtnDoEncode, RunEncodeBatch);
}

void TMForm::BtnDoDecodeClick()
{
    RunBatch(BtnDoDecode, RunDecodeBatch);
}

void TMForm::RunBatch(QPushButton *button, BatchRun batch)
{
    batch_running_ = true;
    since_whole_redraw_.start();
    window_system_.Begin();
    batch(*this, CodecEntries, SystemFileAccess());
    batch_running_ = false;
    // Disabled for the batch, the button lost the focus to the next control
    // in the tab order; a Space would then toggle a check box.
    button->setFocus(Qt::OtherFocusReason);
    if (close_after_batch_) {
        close_after_batch_ = false;
        close();
    }
}

void TMForm::LogCheckBoxClick()
{
    if (!LForm)
        return;
    if (!LogCheckBox->isChecked()) {
        LForm->hide();
        return;
    }
    // Whatever a window manager did to it meanwhile (minimised, maximised),
    // a tick brings it back as it was laid out, in front.
    LForm->showNormal();
    LForm->raise();
}

void TMForm::MergeCheckBoxClick()
{
    if (!MergeCheckBox->isChecked())
        return;
    SaveDialog->Title = QStringLiteral("Save to (Merged file : LMF)");
    SaveDialog->Filter = QStringLiteral("LZSS Merged File (LMF)|*.lmf");
    SaveDialog->DefaultExt = QStringLiteral("lmf");
    if (!SaveDialog->Execute(this))
        return;
    merge_file_name_ = ToBytes(SaveDialog->FileName);
    EditMergeFileName->setText(SaveDialog->FileName);
}

bool TMForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FileListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            FileListBoxKeyDown(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMForm::FileListBoxKeyDown(int key)
{
    if (key != Qt::Key_Delete || FileListBox->count() == 0)
        return;
    const QList<QListWidgetItem *> selected = FileListBox->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.constFirst();
}

void TMForm::mouseMoveEvent(QMouseEvent *event)
{
    // Motion over a control that passes it on still arrives here; only the
    // bare client area counts.
    if (!childAt(event->position().toPoint()))
        FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TMForm::FormMouseMove()
{
    DockLogWindow(false);
}

void TMForm::FileDragDrop(TFileDrag *sender)
{
    for (int i = 0; i < sender->FileCount(); i++) {
        const std::string &path = sender->Files()[i];
        auto *item = new QListWidgetItem(FromBytes(path));
        item->setData(kPathRole, QByteArray::fromStdString(path));
        FileListBox->addItem(item);
        AddLog("ADD_" + path);
    }
}

// ---- window operations of the jobs ---------------------------------------

int TMForm::ItemCount() const
{
    return FileListBox->count();
}

std::string TMForm::ItemText(int index) const
{
    const QListWidgetItem *item = FileListBox->item(index);
    return item ? item->data(kPathRole).toByteArray().toStdString() : std::string();
}

void TMForm::SelectItem(int index)
{
    FileListBox->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    MarkShownChanged();
}

void TMForm::ClearSelection()
{
    FileListBox->clearSelection();
    MarkShownChanged();
}

void TMForm::RemoveAllItems()
{
    FileListBox->clear();
    MarkShownChanged();
}

void TMForm::SetEncodeEnabled(bool enabled)
{
    BtnDoEncode->setEnabled(enabled);
    MarkShownChanged();
}

void TMForm::SetDecodeEnabled(bool enabled)
{
    BtnDoDecode->setEnabled(enabled);
    MarkShownChanged();
}

void TMForm::SetDropEnabled(bool enabled)
{
    FileDrag->SetEnableDrop(enabled);
}

bool TMForm::MergeChecked() const
{
    return MergeCheckBox->isChecked();
}

void TMForm::UncheckMerge()
{
    MergeCheckBox->setChecked(false);
    MarkShownChanged();
}

std::string TMForm::MergeFileName() const
{
    return merge_file_name_;
}

void TMForm::SetGauge1Max(int value)
{
    Gauge1->SetMaxValue(value);
}

void TMForm::SetGauge1Progress(int value)
{
    Gauge1->SetProgress(value);
}

void TMForm::SetGauge2Max(int value)
{
    Gauge2->SetMaxValue(value);
}

void TMForm::SetGauge2Progress(int value)
{
    Gauge2->SetProgress(value);
}
