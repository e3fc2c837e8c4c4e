#include "filedrag.h"

#include <QDropEvent>
#include <QMimeData>
#include <unistd.h>

static const char kUriListFormat[] = "text/uri-list";

TFileDrag::TFileDrag(QObject *owner) : QObject(owner)
{
    HookOwner(owner);
    SetEnableDrop(true);
}

TFileDrag::~TFileDrag()
{
    UnhookOwner();
    SetEnableDrop(false);
}

void TFileDrag::HookOwner(QObject *owner)
{
    auto *window = qobject_cast<QWidget *>(owner);
    if (!window)
        return;
    owner_window_ = window;
    window->installEventFilter(this);
}

void TFileDrag::UnhookOwner()
{
    if (owner_window_)
        owner_window_->removeEventFilter(this);
}

void TFileDrag::SetEnableDrop(bool enable)
{
    enable_drop_ = enable;
    if (owner_window_)
        owner_window_->setAcceptDrops(enable);
}

bool TFileDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != owner_window_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (AcceptDrag(drag)) {
            // Always a copy: a "move" would let the source delete the files.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (AcceptDrag(drop)) {
            HandleDrop(drop);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

bool TFileDrag::AcceptDrag(const QDropEvent *event) const
{
    return enable_drop_ && event->mimeData() && event->mimeData()->hasFormat(kUriListFormat) &&
           (event->possibleActions() & Qt::CopyAction);
}

void TFileDrag::HandleDrop(QDropEvent *event)
{
    TakeDrop(LocalPathsFromUriList(event->mimeData()->data(kUriListFormat)));
}

void TFileDrag::AnnounceDrop()
{
    if (OnDrop)
        OnDrop(this);
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static std::string PercentDecoded(const QByteArray &text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            bytes.push_back(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

static bool IsThisHost(const QByteArray &host)
{
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

// "file:///dir/name" or "file://host/dir/name" -> "/dir/name"; empty when
// the entry is no local file.
static std::string LocalPathOfUri(const QByteArray &uri)
{
    static const QByteArray scheme = "file://";
    if (!uri.toLower().startsWith(scheme))
        return {};
    const QByteArray rest = uri.mid(scheme.size());
    const qsizetype path_start = rest.indexOf('/');
    if (path_start < 0 || !IsThisHost(rest.left(path_start)))
        return {};
    QByteArray path = rest.mid(path_start);
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    const qsizetype fragment = path.indexOf('#');
    if (fragment >= 0)
        path.truncate(fragment);
    std::string decoded = PercentDecoded(path);
    if (decoded.find('\0') != std::string::npos)
        return {};
    return decoded;
}

std::vector<std::string> LocalPathsFromUriList(const QByteArray &uri_list)
{
    std::vector<std::string> paths;
    for (QByteArray line : uri_list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        std::string path = LocalPathOfUri(line);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}
