// Helpers shared by the window tests: synthesised drops, temporary files,
// and the log's lines.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QDropEvent>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

class TLForm;

// The uri-list a file manager sends for these paths (raw bytes, percent-encoded).
QByteArray UriListOf(const std::vector<std::string> &paths);

struct DropResult {
    bool enter_accepted = false;
    bool drop_accepted = false;
    Qt::DropAction drop_action = Qt::IgnoreAction;
};

// A drag-enter, a drag-move and a drop of this uri-list at a point of target.
// A window's QWindow as the target routes them as the desktop's drops are
// routed: to the control under the point, or to the first of its parents that
// takes drops.
DropResult DropUriList(QObject *target, const QByteArray &uri_list, QPoint at = QPoint(20, 20),
                       Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                       Qt::DropAction proposed = Qt::MoveAction);

DropResult DropPaths(QWidget *target, const std::vector<std::string> &paths);

// The log window's memo, line by line.
QStringList LogLines(const TLForm &log);

// Whether the log's view shows its last line: its scroll bar stands at the
// end, past at least one line scrolled out of view.
bool LogShowsItsLastLine(const TLForm &log);

// Writes bytes to path; false on failure.
bool WriteFile(const std::string &path, const std::string &bytes);
// The whole file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string &path);

// Runs the message loop as the program does, closes the main window once it
// runs, and returns the loop's result: 0 when the close ended it, 2 when it
// was still running some seconds later.
int CloseMainWindowInTheLoop(QWidget *main_window);

// Shows the window and waits until it is the active one.
bool ShowActive(QWidget *window);

// Counts the paint events that reach each widget of a window, while it lives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget *window);
    ~PaintCounter() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    int Total() const;

    QWidget *window;
    std::map<QObject *, int> paints;
};
