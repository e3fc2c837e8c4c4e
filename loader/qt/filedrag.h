// TFileDrag makes the window that owns it a target for files dropped from
// the desktop's file managers. It watches the owner's events through an
// event filter: drops are read into Files and announced through OnDrop,
// every other event passes on untouched.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

class TFileDrag : public QObject {
    Q_OBJECT

public:
    // Binds to owner when it is a widget; with any other owner no drop can arrive.
    explicit TFileDrag(QObject *owner);
    ~TFileDrag() override;

    // The local paths of the most recent drop, in the order given, as the
    // file system's own bytes.
    const std::vector<std::string> &Files() const { return files_; }
    int FileCount() const { return file_count_; }

    bool EnableDrop() const { return enable_drop_; }
    // Registers (true) or unregisters (false) the owner as a drop target, on
    // every write.
    void SetEnableDrop(bool enable);

    std::function<void(TFileDrag *sender)> OnDrop;

    // Takes these paths exactly as a drop of them, when drops are enabled.
    // Returns whether they were taken.
    bool DropPaths(const std::vector<std::string> &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HookOwner(QObject *owner);
    void UnhookOwner();
    bool AcceptDrag(const QDropEvent *event) const;
    void HandleDrop(QDropEvent *event);
    void TakeDrop(std::vector<std::string> paths);

    std::vector<std::string> files_;
    int file_count_ = 0;
    bool enable_drop_ = false;
    QPointer<QWidget> owner_window_;
};

// The local file paths named by a text/uri-list body, percent-decoded to raw
// bytes so that names that are not valid UTF-8 survive unchanged. Entries
// that are not local files, and comment lines, are left out.
std::vector<std::string> LocalPathsFromUriList(const QByteArray &uri_list);
