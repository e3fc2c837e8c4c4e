#include "Unit1.h"

#include "CaptionColumns.h"
#include "CaptionFit.h"
#include "PackingJobs.h"
#include "TGauge.h"
#include "Unit2.h"
#include "WindowSystem.h"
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
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>

TMForm *MForm = nullptr;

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
      logic_(*this, SystemFileAccess()), placement_(this, [this] { DockLogWindow(true); })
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
    logic_.FormCreate();
}

TMForm::~TMForm()
{
    logic_.FormDestroy();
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

    EditMergeFileName = new QLineEdit(FromBytes(logic_.MergeFileName()), this);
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

// Each column grows by what its widest caption lacks in the desktop's font
// (CaptionColumns.h).
void TMForm::WidenForCaptions()
{
    TColumnsLacking lacking;
    lacking.first = std::max(MissingWidth(BtnDoEncode, BtnDoEncode->text()),
                             MissingWidth(MergeCheckBox, MergeCheckBox->text()));
    lacking.second = std::max(MissingWidth(BtnDoDecode, BtnDoDecode->text()),
                              MissingWidth(LogCheckBox, LogCheckBox->text()));
    lacking.state = MissingWidth(Gauge1, QStringLiteral("100%"));
    for (const std::string &text : StateTexts())
        lacking.state = std::max(lacking.state, MissingWidth(StateText, QString::fromStdString(text)));

    QWidget *const controls[] = {FileListBox,       BtnDoEncode, LogCheckBox, BtnDoDecode, MergeCheckBox,
                                 EditMergeFileName, GroupBox,    StateText,   Gauge1,      Gauge2,
                                 StatusBar};
    const int grown = WidenColumns(lacking, [&](TLayoutControl which, int shift, int extra) {
        QWidget *control = controls[int(which)];
        control->setGeometry(control->x() + shift, control->y(), control->width() + extra, control->height());
    });
    setFixedSize(width() + grown, height());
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
    connect(BtnDoEncode, &QPushButton::clicked, this, [this] { logic_.BtnDoEncodeClick(); });
    connect(BtnDoDecode, &QPushButton::clicked, this, [this] { logic_.BtnDoDecodeClick(); });
    connect(LogCheckBox, &QCheckBox::toggled, this, [this] { logic_.LogCheckBoxClick(); });
    connect(MergeCheckBox, &QCheckBox::toggled, this, [this] { logic_.MergeCheckBoxClick(); });
    FileListBox->installEventFilter(this);
    FileDrag->OnDrop = [this](TFileDrag *sender) { logic_.FileDragDrop(sender->Files()); };
}

void TMForm::ReplaceSaveDialog(std::unique_ptr<TSaveDialog> dialog)
{
    SaveDialog = std::move(dialog);
}

// ---- events -----------------------------------------------------------------

void TMForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!placement_.CentreFirstShow())
        return;
    QTimer::singleShot(TMFormLogic::ActivationWait, this, &TMForm::FormActivate);
}

bool TMForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TMForm::FormActivate()
{
    if (!logic_.FirstActivationPending())
        return;
    logic_.FormActivate();
    // Framing leaves the client area where it was, so the frame may now sit
    // below the centre.
    placement_.FollowFraming();
}

void TMForm::closeEvent(QCloseEvent *event)
{
    // The close itself is always refused: EndRun ends the run, at once or
    // once a running batch has ended.
    event->ignore();
    logic_.CloseQuery();
}

bool TMForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FileListBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        constexpr int kDeleteKey = 46;  // the virtual-key code the logic takes
        logic_.FileListBoxKeyDown(kDeleteKey);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMForm::mouseMoveEvent(QMouseEvent *event)
{
    // Motion over a control that passes it on still arrives here; only the
    // bare client area counts.
    if (!childAt(event->position().toPoint()))
        logic_.FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

// ---- the controls, for the logic ---------------------------------------------

QPushButton *TMForm::Button(TButtonId button) const
{
    return button == TButtonId::DoEncode ? BtnDoEncode : BtnDoDecode;
}

QCheckBox *TMForm::CheckBox(TCheckBoxId box) const
{
    return box == TCheckBoxId::Log ? LogCheckBox : MergeCheckBox;
}

int TMForm::ItemCount() const
{
    return FileListBox->count();
}

std::string TMForm::ItemText(int index) const
{
    const QListWidgetItem *item = FileListBox->item(index);
    return item ? item->data(kPathRole).toByteArray().toStdString() : std::string();
}

void TMForm::AddItem(const std::string &path)
{
    auto *item = new QListWidgetItem(FromBytes(path));
    item->setData(kPathRole, QByteArray::fromStdString(path));
    FileListBox->addItem(item);
}

int TMForm::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = FileListBox->selectedItems();
    return selected.isEmpty() ? -1 : FileListBox->row(selected.constFirst());
}

void TMForm::SelectItem(int index)
{
    FileListBox->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TMForm::ClearSelection()
{
    FileListBox->clearSelection();
}

void TMForm::RemoveItem(int index)
{
    delete FileListBox->takeItem(index);
}

void TMForm::RemoveAllItems()
{
    FileListBox->clear();
}

void TMForm::SetButtonEnabled(TButtonId button, bool enabled)
{
    Button(button)->setEnabled(enabled);
}

void TMForm::FocusButton(TButtonId button)
{
    Button(button)->setFocus(Qt::OtherFocusReason);
}

bool TMForm::Checked(TCheckBoxId box) const
{
    return CheckBox(box)->isChecked();
}

void TMForm::ShowChecked(TCheckBoxId box, bool checked)
{
    // The logic runs the box's handler itself.
    const QSignalBlocker no_handler(CheckBox(box));
    CheckBox(box)->setChecked(checked);
}

void TMForm::SetMergeFileNameText(const std::string &text)
{
    EditMergeFileName->setText(FromBytes(text));
}

void TMForm::SetStateText(const std::string &text)
{
    StateText->setText(FromBytes(text));
    StateText->repaint();
}

void TMForm::ShowGauge(TGaugeId gauge, const TGaugeModel &values)
{
    (gauge == TGaugeId::Gauge1 ? Gauge1 : Gauge2)->ShowValues(values);
}

void TMForm::SetStatusText(const std::string &text)
{
    StatusBar->showMessage(FromBytes(text));
}

void TMForm::AppendLogLine(const std::string &line)
{
    if (LForm)
        LForm->AddLine(FromBytes(line));
}

void TMForm::SetDropEnabled(bool enabled)
{
    FileDrag->SetEnableDrop(enabled);
}

bool TMForm::DropPaths(const std::vector<std::string> &paths)
{
    return FileDrag->DropPaths(paths);
}

void TMForm::SetCaption(const std::string &caption)
{
    setWindowTitle(FromBytes(caption));
}

void TMForm::ShowLogWindow()
{
    if (!LForm)
        return;
    // Whatever a window manager did to it meanwhile (minimised, maximised),
    // it comes back as it was laid out, in front.
    LForm->showNormal();
    LForm->raise();
}

void TMForm::HideLogWindow()
{
    if (LForm)
        LForm->hide();
}

void TMForm::DockLogWindow(bool match_width)
{
    if (LForm)
        HangUnder(this, LForm, match_width);
}

bool TMForm::RunSaveDialog(TSaveDialogRequest &request)
{
    SaveDialog->Title = FromBytes(request.Title);
    SaveDialog->Filter = FromBytes(request.Filter);
    SaveDialog->DefaultExt = FromBytes(request.DefaultExt);
    SaveDialog->FileName = FromBytes(request.FileName);
    if (!SaveDialog->Execute(this))
        return false;
    request.FileName = ToBytes(SaveDialog->FileName);
    return true;
}

void TMForm::ServeWindowSystem()
{
    // Expose events bring uncovered parts back from the windows' back buffers.
    ServeWindowSystemEvents();
}

// Repaints the window and, on an X server, puts all of it on the screen.
// A repaint alone brings only what it painted to the screen, and Qt leaves
// out the controls that cover their own ground (the list, the state text,
// the gauges): whatever lies on the X server's screen over them would stay
// there. A Wayland compositor keeps the window's last picture itself, and
// Qt's Wayland back buffer must not be flushed from outside its painting.
static void RedrawWindowWhole(QWidget *window)
{
    window->repaint();
    QBackingStore *back_buffer = window->backingStore();
    if (OnXServer() && back_buffer && window->windowHandle() && window->windowHandle()->isExposed())
        back_buffer->flush(QRegion(window->rect()), window->windowHandle());
}

void TMForm::RedrawWhole()
{
    RedrawWindowWhole(this);
    if (LForm && LForm->isVisible())
        RedrawWindowWhole(LForm);
}

void TMForm::RedrawChanged()
{
    // The window's pending update is carried out here and now: every
    // control whose look changed is redrawn and the window reaches the
    // screen; nothing else is drawn.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TMForm::PostStartAction()
{
    QTimer::singleShot(0, this, [this] { logic_.RunStartAction(); });
}

void TMForm::EndRun()
{
    // The run ends here: the message loop is told to end (the log window
    // refuses every close, so it could not end the loop by closing). The
    // close itself was refused: accepted, it would destroy the window's
    // surface at once, and under Wayland Qt 6.4 then still paints updates
    // and exposes queued before it into the surface that is gone, or has
    // its frame-event thread dispatch to it, and crashes. For the same
    // reason the windows are hidden only on other window systems; under
    // Wayland they go with the program a moment later. The loop is ended
    // by exit(), not quit(): quit() asks every window to close once more,
    // and these windows refuse.
    if (!OnWayland()) {
        if (LForm)
            LForm->hide();
        hide();
    }
    QCoreApplication::exit(0);
}
