// TFileDrag makes the window that owns it a target for files dropped from
// the desktop's file managers. It watches the owner's events through an
// event filter: drops are read into Files and announced through OnDrop,
// every other event passes on untouched.
#pragma once

#include "DropList.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

class TFileDrag : public QObject, public TDropList {
    Q_OBJECT

public:
    // Binds to owner when it is a widget; with any other owner no drop can arrive.
    explicit TFileDrag(QObject *owner);
    ~TFileDrag() override;

    // Registers (true) or unregisters (false) the owner as a drop target, on
    // every write.
    void SetEnableDrop(bool enable);

    std::function<void(TFileDrag *sender)> OnDrop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HookOwner(QObject *owner);
    void UnhookOwner();
    bool AcceptDrag(const QDropEvent *event) const;
    void HandleDrop(QDropEvent *event);
    void AnnounceDrop() override;

    QPointer<QWidget> owner_window_;
};

// The local file paths named by a text/uri-list body, percent-decoded to raw
// bytes so that names that are not valid UTF-8 survive unchanged. Entries
// that are not local files, and comment lines, are left out.
std::vector<std::string> LocalPathsFromUriList(const QByteArray &uri_list);
