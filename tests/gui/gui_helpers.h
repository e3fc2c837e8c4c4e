// Helpers shared by the window tests: synthesised drops, temporary files,
// and the log's lines.
#pragma once

#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QWidget>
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
DropResult DropUriList(QWidget *target, const QByteArray &uri_list, QPoint at = QPoint(20, 20),
                       Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                       Qt::DropAction proposed = Qt::MoveAction);

DropResult DropPaths(QWidget *target, const std::vector<std::string> &paths);

// The log window's memo, line by line.
QStringList LogLines(const TLForm &log);

// Writes bytes to path; false on failure.
bool WriteFile(const std::string &path, const std::string &bytes);
// The whole file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string &path);

// Shows the window and waits until it is the active one.
bool ShowActive(QWidget *window);
