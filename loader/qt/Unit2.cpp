#include "Unit2.h"

#include "LogLines.h"
#include "ToolFrame.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TLForm *LForm = nullptr;

QFont DesignFont(int pixel_size, bool fixed_pitch)
{
    static const QString design_family = QStringLiteral("MS Sans Serif");
    QFont font;
    if (QFontDatabase::hasFamily(design_family))
        font = QFont(design_family);
    else
        font = QFontDatabase::systemFont(fixed_pitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    font.setPixelSize(pixel_size);
    font.setFixedPitch(fixed_pitch);
    return font;
}

TLForm::TLForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("LOG"));
    setFont(DesignFont(11));
    // The main window's closing ends the run; this window never holds it open.
    setAttribute(Qt::WA_QuitOnClose, false);

    LogEdit = new QPlainTextEdit(this);
    LogEdit->setReadOnly(true);
    LogEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LogEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LogEdit->setFont(DesignFont(11, true));
    LogEdit->installEventFilter(this);
    KeepFollowingTheEnd();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LogEdit);

    resize(491, 230);
    move(680, 105);

    if (!LForm)
        LForm = this;
}

TLForm::~TLForm()
{
    if (LForm == this)
        LForm = nullptr;
}

void TLForm::AddLine(const QString &text)
{
    for (const std::string &line : LogLines(text.toStdString()))
        LogEdit->appendPlainText(QString::fromStdString(line));
}

// QPlainTextEdit keeps its view at the end only through the append itself:
// when the scroll range grows afterwards (a line wider than the memo brings
// up the sideways scroll bar, the window is shown or made smaller), the view
// would stop a line or more short of the end. Following the range keeps the
// last line in view whenever the view was at the end.
void TLForm::KeepFollowingTheEnd()
{
    QScrollBar *bar = LogEdit->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (follow_end_)
            bar->setValue(maximum);
    });
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { follow_end_ = value == bar->maximum(); });
}

QString TLForm::LogText() const
{
    return LogEdit->toPlainText();
}

bool TLForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LogEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            LogEditKeyDown(key->key());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TLForm::LogEditKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        LogEdit->clear();
}

void TLForm::closeEvent(QCloseEvent *event)
{
    // Only LogCheckBox hides this window; its frame cannot close it.
    event->ignore();
}

void TLForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AskForButtonlessFrame(this);
}
