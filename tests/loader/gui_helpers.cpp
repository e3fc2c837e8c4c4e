/*
 * Drives windows from tests with hand-built Qt events and reads back what they did. Paths travel
 * as raw bytes into a percent-encoded uri-list, then through enter, move and drop events sent
 * synchronously, and what the target leaves on those events becomes the result. Painting is
 * counted by a filter on the application object, so a QApplication must exist for as long as a
 * counter does.
 */
#include "gui_helpers.h"

#include "Unit2.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

QByteArray UriListOf(const std::vector<std::string> &paths)
{
    QByteArray list;
    for (const std::string &path : paths)
        list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    return list;
}

DropResult DropUriList(QObject *target, const QByteArray &uri_list, QPoint at, Qt::DropActions actions,
                       Qt::DropAction proposed)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), uri_list);
    DropResult result;

    QDragEnterEvent enter(at, actions, &mime, Qt::NoButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    result.enter_accepted = enter.isAccepted();
    // A target that refuses the enter gets neither move nor drop, and the result keeps
    // drop_accepted false and Qt::IgnoreAction.
    if (!result.enter_accepted)
        return result;

    QDragMoveEvent move(at, actions, &mime, Qt::NoButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QApplication::sendEvent(target, &move);

    QDropEvent drop(QPointF(at), actions, &mime, Qt::NoButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QApplication::sendEvent(target, &drop);
    result.drop_accepted = drop.isAccepted();
    result.drop_action = drop.dropAction();
    return result;
}

DropResult DropPaths(QWidget *target, const std::vector<std::string> &paths)
{
    return DropUriList(target, UriListOf(paths));
}

QStringList LogLines(const TLForm &log)
{
    const QString text = log.LogText();
    // Splitting an empty string would give one empty line, so an empty log is answered with no
    // lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
}

int CloseMainWindowInTheLoop(QWidget *main_window)
{
    // Timers fire only while events are processed, so the close comes from inside the loop started
    // below.
    QTimer::singleShot(50, main_window, [main_window] { main_window->close(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
    return QApplication::exec();
}

bool ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

PaintCounter::PaintCounter(QWidget *window) : window(window)
{
    qApp->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    qApp->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // window() is the top-level widget above a control, so paints of nested controls count too,
    // while those of other top-level windows do not.
    if (event->type() == QEvent::Paint && widget && widget->window() == window)
        paints[widget]++;
    return false;
}

int PaintCounter::Total() const
{
    int total = 0;
    for (const auto &[widget, count] : paints)
        total += count;
    return total;
}

bool LogShowsItsLastLine(const TLForm &log)
{
    const QScrollBar *bar = log.LogEdit->verticalScrollBar();
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}
