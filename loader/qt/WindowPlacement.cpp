#include "WindowPlacement.h"

#include "ToolFrame.h"

#include <cstdlib>
#include <utility>

#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

TCentredPlacement::TCentredPlacement(QWidget *window, std::function<void()> recentred)
    : window_(window), recentred_(std::move(recentred))
{
}

bool TCentredPlacement::CentreFirstShow()
{
    if (centred_)
        return false;
    centred_ = true;
    Centre();
    return true;
}

// Before the window manager has framed the window its frame is not known
// yet, and the client area stands in for it.
void TCentredPlacement::Centre()
{
    const QScreen *screen = window_->screen();
    if (!screen)
        return;
    const QRect frame = ManagedFrame(window_);
    window_->move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    centred_at_ = window_->geometry().topLeft();
}

void TCentredPlacement::FollowFraming()
{
    CheckFraming();
}

void TCentredPlacement::CheckFraming()
{
    constexpr int kChecks = 200, kInterval = 50;
    const QScreen *screen = window_->screen();
    if (!screen)
        return;
    const QRect frame = ManagedFrame(window_);
    // A shift by the frame's own edges, either way, is the window manager's
    // placing, not the user's move.
    const QPoint shift = window_->geometry().topLeft() - centred_at_;
    const QPoint edges = window_->geometry().topLeft() - frame.topLeft();
    if (shift != QPoint() && shift != edges && shift != -edges)
        return;
    const QPoint off_centre = frame.center() - screen->availableGeometry().center();
    if (std::abs(off_centre.x()) > 1 || std::abs(off_centre.y()) > 1) {
        Centre();
        recentred_();
    }
    if (++framing_checks_ < kChecks)
        QTimer::singleShot(kInterval, window_, [this] { CheckFraming(); });
}

void HangUnder(const QWidget *above, QWidget *below, bool match_width)
{
    const QRect frame = ManagedFrame(above);
    if (match_width) {
        int below_frame_extra = ManagedFrame(below).width() - below->width();
        // A window never shown has no frame yet; take the other's as the
        // best guess of the one it will get.
        if (below_frame_extra == 0 && !below->isVisible())
            below_frame_extra = frame.width() - above->width();
        below->resize(frame.width() - below_frame_extra, below->height());
    }
    below->move(frame.left(), frame.top() + frame.height());
}
